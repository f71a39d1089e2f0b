#pragma once
// The frame thread's verdict on one decoded frame against the media clock.
// A pure function, so that the timing rules can be checked with any clock.

namespace native {

enum class SyncStatus {
    NeedFrame = 0,    // read a new frame from the reader
    InSync = 1,       // the frame is due now: hand it over for upload
    FrameAhead = 2,   // the frame is early: hold it for a later tick
    FrameBehind = 3,  // the frame is late: drop it and read on
};

// The clock reading as the platform's media time keeps it: whole
// milliseconds, truncated toward zero.
double ClockInWholeMilliseconds(double clockSeconds);

// InSync when the frame lies less than one frame period from the clock
// (read in whole milliseconds); otherwise FrameAhead for an early frame and
// FrameBehind for a late one. A frame exactly one period away is not in sync.
SyncStatus DecideSync(double framePresentationTime, double clockSeconds, float framePeriod);

}  // namespace native
