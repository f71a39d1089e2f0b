#include "platform/media/movie/MovieSource.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <utility>

#include "platform/media/Ffmpeg.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace media {
namespace {

// How long one blocking open or read may take before it is given up.
constexpr double kIoTimeoutSeconds = 3.0;
// The same 3 seconds as kIoTimeoutSeconds, written in microseconds as text for FFmpeg's options;
// the two must be changed together.
constexpr const char* kIoTimeoutMicros = "3000000";

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The comparison is case-sensitive, and a text shorter than the prefix simply does not match.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes %XX escapes; a '%' that starts no valid escape stays as it is.
// A decoded NUL is refused, since no path can hold it.
bool PercentDecode(const std::string& text, std::string* out) {
    out->clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The length test keeps both digits inside the text, so a trailing "%4" is copied as it
        // stands. "%41" gives 4 * 16 + 1 = 65, the letter A.
        if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
            HexDigit(text[i + 2]) >= 0) {
            char c = static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            if (c == '\0') return false;
            out->push_back(c);
            i += 2;
        } else {
            out->push_back(text[i]);
        }
    }
    return true;
}

}  // namespace

MovieLocationResult ResolveMovieLocation(const std::string& url) {
    MovieLocationResult result;
    if (url.empty()) {
        result.error = "no content URL";
        return result;
    }
    if (StartsWith(url, "file://")) {
        std::string rest = url.substr(7);
        // Cuts the nine letters of "localhost" but keeps the slash, so "localhost/a.mp4" becomes
        // "/a.mp4". Another host name leaves no leading slash and is refused below.
        if (StartsWith(rest, "localhost/")) rest = rest.substr(9);
        if (rest.empty() || rest[0] != '/') {
            result.error = "file URL without an absolute path: " + url;
            return result;
        }
        std::string path;
        if (!PercentDecode(rest, &path)) {
            result.error = "malformed file URL: " + url;
            return result;
        }
        // The "file:" prefix keeps FFmpeg from reading a ':' in the path as
        // a protocol name.
        result.location = {"file:" + path, "file"};
        return result;
    }
    if (StartsWith(url, "http://") || StartsWith(url, "https://")) {
        // No "file" here: a remote playlist or redirect must not reach local files.
        result.location = {url, "http,https,tcp,tls"};
        return result;
    }
    result.error = "protocol not allowed (only file, http and https): " + url;
    return result;
}

struct MovieSource::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    AVFrame* chosen = nullptr;
    int videoStream = -1;
    // Media time origin of the file: positions count from its first stamp,
    // as everywhere else in the media layer.
    double originSeconds = 0;
    // A local file stays open from its check on: FFmpeg reads this very
    // file, so that nothing swapped in at its path (a FIFO whose open would
    // block) is ever opened.
    ffmpeg::FileDescriptor localFile;

    std::shared_ptr<const std::atomic<bool>> cancel;
    std::atomic<std::int64_t> deadlineNanos{0};

    std::optional<double> cachedSeconds;
    std::optional<MoviePicture> cachedPicture;

    // The free functions accept null, so this also cleans up after an open that failed halfway.
    ~Impl() {
        sws_freeContext(scaler);
        av_frame_free(&chosen);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    static std::int64_t NowNanos() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    // Starts the time allowed for the next blocking step.
    void ArmDeadline() {
        deadlineNanos = NowNanos() + static_cast<std::int64_t>(kIoTimeoutSeconds * 1e9);
    }

    // FFmpeg calls this during blocking work and aborts the work when it returns non-zero. It is
    // static because a C callback has no object; the Impl arrives through the opaque pointer.
    static int Interrupt(void* opaque) {
        auto* self = static_cast<Impl*>(opaque);
        if (self->cancel && self->cancel->load()) return 1;
        return NowNanos() > self->deadlineNanos.load() ? 1 : 0;
    }

    std::string OpenInput(const MovieLocation& location) {
        std::string target = location.target;
        if (location.protocolWhitelist == "file") {
            std::string error;
            localFile = ffmpeg::OpenRegularFile(target.substr(5), &error);  // after "file:"
            if (localFile.Get() < 0) return "cannot open: " + error;
            target = "file:/proc/self/fd/" + std::to_string(localFile.Get());
        }
        format = avformat_alloc_context();
        if (!format) return "out of memory";
        format->interrupt_callback.callback = &Impl::Interrupt;
        format->interrupt_callback.opaque = this;
        AVDictionary* options = nullptr;
        av_dict_set(&options, "protocol_whitelist", location.protocolWhitelist.c_str(), 0);
        av_dict_set(&options, "rw_timeout", kIoTimeoutMicros, 0);
        av_dict_set(&options, "timeout", kIoTimeoutMicros, 0);
        ArmDeadline();
        int rc = avformat_open_input(&format, target.c_str(), nullptr, &options);
        av_dict_free(&options);
        if (rc < 0) return "cannot open: " + AvError(rc);  // frees `format`
        ArmDeadline();
        rc = avformat_find_stream_info(format, nullptr);
        if (rc < 0) return "cannot read stream information: " + AvError(rc);
        originSeconds = ffmpeg::MediaOriginSeconds(format);
        return {};
    }

    std::string OpenVideoDecoder() {
        // FFmpeg picks the stream here. A negative result is an error code, stored as -1 so that
        // the rest of the code has one value for no video.
        videoStream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (videoStream < 0) {
            videoStream = -1;
            return {};  // audio only: plays, but shows no picture
        }
        const AVCodecParameters* params = format->streams[videoStream]->codecpar;
        const AVCodec* decoder = avcodec_find_decoder(params->codec_id);
        if (!decoder) return "no decoder for the video track";
        codec = avcodec_alloc_context3(decoder);
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        chosen = av_frame_alloc();
        if (!codec || !packet || !frame || !chosen) return "out of memory";
        // The stream's parameters have to be in the context before the decoder is opened, since
        // many codecs need the size and extra data from them.
        int rc = avcodec_parameters_to_context(codec, params);
        if (rc >= 0) rc = avcodec_open2(codec, decoder, nullptr);
        if (rc < 0) return "cannot open the video decoder: " + AvError(rc);
        return {};
    }

    double DurationSeconds() const { return ffmpeg::MediaDurationSeconds(format); }

    static std::int64_t FrameTime(const AVFrame* f) {
        return f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
    }

    // Takes the decoder's frames; returns true once a frame after `target`
    // shows that the chosen one is the picture at the target.
    bool TakeFrames(std::int64_t target, bool* haveChosen) {
        // With a target of 10 and frames at 0, 4, 8 and 12, each of the first three replaces the
        // chosen one, and 12 then confirms 8. A frame without a time cannot count as after the
        // target, so it is chosen for the moment.
        while (avcodec_receive_frame(codec, frame) >= 0) {
            std::int64_t time = FrameTime(frame);
            bool after = time != AV_NOPTS_VALUE && time > target;
            if (after && *haveChosen) {
                av_frame_unref(frame);
                return true;
            }
            av_frame_unref(chosen);
            // Hands the frame's buffers over without copying pixels and leaves the working frame
            // empty for the next receive.
            av_frame_move_ref(chosen, frame);
            *haveChosen = true;
            if (after) return true;  // the target lies before the first frame
        }
        return false;
    }

    bool DecodeAt(double seconds) {
        const AVStream* stream = format->streams[videoStream];
        std::int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        // A hair over, so that a target on a frame's exact time picks that
        // frame; saturated far inside the stamps' range.
        double ticks = std::floor((seconds + originSeconds) / av_q2d(stream->time_base) + 1e-6);
        auto target = static_cast<std::int64_t>(std::clamp(ticks, -4.0e18, 4.0e18));
        ArmDeadline();
        if (av_seek_frame(format, videoStream, target, AVSEEK_FLAG_BACKWARD) < 0) {
            ArmDeadline();
            if (av_seek_frame(format, videoStream, start, AVSEEK_FLAG_BACKWARD) < 0) return false;
        }
        avcodec_flush_buffers(codec);
        bool haveChosen = false;
        for (;;) {
            ArmDeadline();
            int rc = av_read_frame(format, packet);
            if (rc < 0) break;  // end of file or a read error: use what was decoded
            bool ours = packet->stream_index == videoStream;
            if (ours) avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
            if (ours && TakeFrames(target, &haveChosen)) return true;
        }
        avcodec_send_packet(codec, nullptr);
        TakeFrames(target, &haveChosen);
        return haveChosen;
    }

    std::optional<MoviePicture> ToRgba() {
        MoviePicture picture;
        picture.width = chosen->width;
        picture.height = chosen->height;
        if (picture.width <= 0 || picture.height <= 0) return std::nullopt;
        // Reuses the scaler while size and pixel format stay the same, and replaces it when a
        // frame differs. Source and target sizes are equal, so only the pixel format is converted.
        scaler = sws_getCachedContext(scaler, chosen->width, chosen->height,
                                      static_cast<AVPixelFormat>(chosen->format), chosen->width,
                                      chosen->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr,
                                      nullptr, nullptr);
        if (!scaler) return std::nullopt;
        // The cast comes first so that the product is computed in size_t and not in int. A 640 by
        // 360 picture takes 921600 bytes, in rows of 2560.
        picture.rgba.resize(static_cast<std::size_t>(picture.width) * picture.height * 4);
        std::uint8_t* planes[4] = {picture.rgba.data(), nullptr, nullptr, nullptr};
        int strides[4] = {picture.width * 4, 0, 0, 0};
        sws_scale(scaler, chosen->data, chosen->linesize, 0, chosen->height, planes, strides);
        return picture;
    }
};

MovieSource::MovieSource(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
MovieSource::~MovieSource() = default;

MovieSource::OpenResult MovieSource::Open(const std::string& url,
                                          std::shared_ptr<const std::atomic<bool>> cancel) {
    static std::once_flag networkInit;
    std::call_once(networkInit, [] { avformat_network_init(); });

    MovieLocationResult resolved = ResolveMovieLocation(url);
    if (!resolved.error.empty()) return {nullptr, resolved.error};

    auto impl = std::make_unique<Impl>();
    // Set before OpenInput, whose interrupt callback reads it.
    impl->cancel = std::move(cancel);
    std::string error = impl->OpenInput(resolved.location);
    if (error.empty()) error = impl->OpenVideoDecoder();
    MovieInfo info;
    if (error.empty()) {
        info.durationSeconds = impl->DurationSeconds();
        if (info.durationSeconds <= 0.0) error = "the media has no known duration";
    }
    if (!error.empty()) return {nullptr, error};
    if (impl->videoStream >= 0) {
        info.width = impl->codec->width;
        info.height = impl->codec->height;
    }
    std::unique_ptr<MovieSource> source(new MovieSource(std::move(impl)));
    source->info_ = info;
    return {std::move(source), {}};
}

std::optional<MoviePicture> MovieSource::PictureAt(double seconds) {
    if (impl_->videoStream < 0 || !std::isfinite(seconds)) return std::nullopt;
    // Matches only the exact same time, as when a paused movie is drawn again. A failed decode is
    // remembered too, so asking again for that time gives none without another attempt.
    if (impl_->cachedSeconds && *impl_->cachedSeconds == seconds) return impl_->cachedPicture;
    std::optional<MoviePicture> picture;
    if (impl_->DecodeAt(seconds)) picture = impl_->ToRgba();
    impl_->cachedSeconds = seconds;
    impl_->cachedPicture = picture;
    return picture;
}

}  // namespace media
