#pragma once
// Listening to an audio sink in tests: what it hands to its output, kept as
// runs of contiguous samples, and the checks of the ramp clip (ramp.mov),
// whose samples tell their own index.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <mutex>
#include <vector>

#include "platform/media/AudioPlayer.h"

namespace testmedia {

// The rate of the test clips' first audio track.
constexpr double kSampleRate = 44100;
constexpr double kOneSample = 1 / kSampleRate;

class SinkOutput {
public:
    struct Run {
        double start;  // media time of the first sample
        std::vector<float> samples;
    };

    void Attach(media::AudioPlayer& player) {
        player.SetOutputTap([this](double at, const float* samples, size_t count) {
            std::lock_guard<std::mutex> lock(mutex_);
            bool follows = !runs_.empty() && std::fabs(at - End(runs_.back())) <= kOneSample / 2;
            if (!follows) runs_.push_back(Run{at, {}});
            runs_.back().samples.insert(runs_.back().samples.end(), samples, samples + count);
        });
    }
    std::vector<Run> Runs() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return runs_;
    }
    size_t Count() const {
        size_t count = 0;
        for (const Run& run : Runs()) count += run.samples.size();
        return count;
    }

private:
    static double End(const Run& run) { return run.start + static_cast<double>(run.samples.size()) / kSampleRate; }

    mutable std::mutex mutex_;
    std::vector<Run> runs_;
};

// The saw of ramp.mov at a sample index, as its 16-bit samples hold it.
inline float RampValue(long long index) {
    return static_cast<float>(std::lrint(static_cast<double>(index % 4410) / 8820 * 32768) / 32768.0);
}

// Checks that a run holds the ramp's samples, each at its own time, scaled
// by `volume` from the media time `volumeFrom` on. One sample off is a
// mismatch: neighbouring samples differ by four times the tolerance.
inline void ExpectRamp(const SinkOutput::Run& run, float volume = 1, double volumeFrom = 0) {
    const long long first = std::llround(run.start * kSampleRate);
    for (size_t i = 0; i < run.samples.size(); ++i) {
        const long long index = first + static_cast<long long>(i);
        const float gain = static_cast<double>(index) / kSampleRate >= volumeFrom ? volume : 1.0f;
        ASSERT_NEAR(run.samples[i], RampValue(index) * gain, 3e-5f)
            << "sample " << i << " of the run from " << run.start << " s";
    }
}

}  // namespace testmedia
