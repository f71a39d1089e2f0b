/*
 * Holds the token overloads of the two registrations that may call back at once; the kit's state
 * is read through two static helpers, so the header's templates need no Kit.h.
 */
#include "platform/kit/KitBehaviour.h"

#include "platform/kit/Kit.h"

namespace kit {

int KitBehaviour::RecordedInitError() { return Kit::initErrorCode(); }

bool KitBehaviour::AlreadyStarted() { return Kit::isStarted(); }

void KitBehaviour::RegisterInitErrorCallback(const engine::EventToken& token, std::function<void(int)> call) {
    initError_.Add(token, call);
    // The list was given call without a move, so it is still usable here.
    if (const int code = RecordedInitError(); code != 0 && call) call(code);
}

void KitBehaviour::RegisterKitStartedCallback(const engine::EventToken& token, std::function<void()> call) {
    started_.Add(token, call);
    if (AlreadyStarted() && call) call();
}

}  // namespace kit
