// Fuzz target of the session reader: every input is read as a session file,
// as `arviewer --session` reads one. The reader must accept it or refuse it
// with one SessionError; anything else (a crash, a sanitizer report, another
// exception escaping) is a finding. With ARV_FUZZ_VERBOSE set, each
// refusal's message is printed.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/arviewer/Session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        arviewer::ParseSession(text, "fuzz.json");
    } catch (const arviewer::SessionError& refusal) {
        if (std::getenv("ARV_FUZZ_VERBOSE") != nullptr) std::fprintf(stderr, "%s\n", refusal.what());
    }
    return 0;
}
