#pragma once
// The item an audio player plays: an asset, the status of its preparation
// with key-value style observation, and the audio mix that sets its volume.
//
// Status reports after the initial one are delivered on the main queue, and
// only to observers still registered when the report runs.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/media/Asset.h"

namespace media {

enum class PlayerItemStatus { Unknown = 0, ReadyToPlay = 1, Failed = 2 };

// Observation options, combinable; the values are the platform's.
constexpr int kObserveNew = 1;
constexpr int kObserveOld = 2;
constexpr int kObserveInitial = 4;
constexpr int kObservePrior = 8;

struct StatusChange {
    std::optional<int> newValue;  // absent in a prior report
    std::optional<int> oldValue;
    bool prior = false;           // sent just before the value changes
};

// Volume of one audio track from a time on (before it: full volume).
struct AudioMix {
    int trackId = 0;
    float volume = 1.0f;
    double fromSeconds = 0;
};

class PlayerItem {
public:
    using StatusObserver = std::function<void(const StatusChange&)>;

    static std::shared_ptr<PlayerItem> Create(std::shared_ptr<Asset> asset);

    // Registers an observer; with kObserveInitial it is called once before
    // this returns. Returns a token for RemoveStatusObserver.
    int AddStatusObserver(int options, StatusObserver observer);
    void RemoveStatusObserver(int token);

    PlayerItemStatus Status() const;
    std::string ErrorDescription() const;  // empty unless failed
    const std::shared_ptr<Asset>& GetAsset() const { return asset_; }

    void SetAudioMix(const AudioMix& mix);
    std::optional<AudioMix> GetAudioMix() const;

    // Called by the player that prepares the item, from any thread.
    void SettleStatus(PlayerItemStatus status, const std::string& error);

private:
    explicit PlayerItem(std::shared_ptr<Asset> asset) : asset_(std::move(asset)) {}
    void Deliver(int token, const StatusChange& change);

    struct Observer {
        int options;
        StatusObserver callback;
    };

    const std::shared_ptr<Asset> asset_;
    std::weak_ptr<PlayerItem> self_;
    mutable std::mutex mutex_;
    PlayerItemStatus status_ = PlayerItemStatus::Unknown;
    std::string error_;
    std::optional<AudioMix> mix_;
    std::map<int, Observer> observers_;
    int nextToken_ = 1;
};

}  // namespace media
