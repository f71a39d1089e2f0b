#pragma once
// Coroutines: the routine protocol and the yield instructions.
//
// A routine is a class implementing IEnumerator. The engine calls MoveNext;
// when it returns true, Current() says when to step again:
//   - none (nullptr): in the next frame (step 5 of the frame order);
//   - WaitForSeconds(s): in step 5 of the first frame whose Time::time() is
//     at least the time of the yield plus s (engine time);
//   - WaitForEndOfFrame: in step 8 of the current frame, after the GUI
//     passes and the drawing (a yield made during step 8 waits for the next
//     frame's step 8).
// When MoveNext returns false or throws (the exception is logged), the
// routine ends. The engine never calls Reset or Dispose.

#include <memory>

namespace engine {

class YieldInstruction {
public:
    virtual ~YieldInstruction() = default;
};

class WaitForSeconds : public YieldInstruction {
public:
    explicit WaitForSeconds(float seconds) : seconds_(seconds) {}
    float seconds() const { return seconds_; }

private:
    float seconds_;
};

class WaitForEndOfFrame : public YieldInstruction {};

class IEnumerator {
public:
    virtual ~IEnumerator() = default;
    virtual bool MoveNext() = 0;
    virtual std::shared_ptr<YieldInstruction> Current() const = 0;
    virtual void Dispose() = 0;
    // Routine classes throw NotSupportedException here.
    virtual void Reset() = 0;
};

}  // namespace engine
