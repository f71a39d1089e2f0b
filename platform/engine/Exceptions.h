#pragma once
// The class-library exceptions that script code raises where C# would.
//
// A null reference, a bad index, a failed cast or an unsupported operation in
// a script becomes one of these. The engine catches whatever escapes a
// message, a coroutine step, a kit callback or a GUI pass, logs it at error
// level and carries on with the next call (see Engine::Invoke).

#include <exception>
#include <string>

namespace engine {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    // The class name as the log shows it, e.g. "NullReferenceException".
    virtual const char* TypeName() const noexcept { return "Exception"; }

private:
    std::string message_;
};

class NullReferenceException : public Exception {
public:
    NullReferenceException()
        : Exception("Object reference not set to an instance of an object") {}
    explicit NullReferenceException(std::string message) : Exception(std::move(message)) {}
    const char* TypeName() const noexcept override { return "NullReferenceException"; }
};

class IndexOutOfRangeException : public Exception {
public:
    IndexOutOfRangeException() : Exception("Index was outside the bounds of the array.") {}
    explicit IndexOutOfRangeException(std::string message) : Exception(std::move(message)) {}
    const char* TypeName() const noexcept override { return "IndexOutOfRangeException"; }
};

class InvalidCastException : public Exception {
public:
    InvalidCastException() : Exception("Specified cast is not valid.") {}
    explicit InvalidCastException(std::string message) : Exception(std::move(message)) {}
    const char* TypeName() const noexcept override { return "InvalidCastException"; }
};

class NotSupportedException : public Exception {
public:
    NotSupportedException() : Exception("Specified method is not supported.") {}
    explicit NotSupportedException(std::string message) : Exception(std::move(message)) {}
    const char* TypeName() const noexcept override { return "NotSupportedException"; }
};

}  // namespace engine
