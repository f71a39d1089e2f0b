#include "platform/media/Ffmpeg.h"

#include <mutex>

namespace media::ffmpeg {

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

void QuietLibraryLog() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

FormatPtr OpenInput(const std::string& path, std::string* error) {
    QuietLibraryLog();
    AVFormatContext* raw = nullptr;
    int result = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
    if (result < 0) {
        *error = "The file \"" + path + "\" could not be opened: " + ErrorText(result);
        return nullptr;
    }
    FormatPtr context(raw);
    result = avformat_find_stream_info(context.get(), nullptr);
    if (result < 0) {
        *error = "The file \"" + path + "\" holds no readable media: " + ErrorText(result);
        return nullptr;
    }
    return context;
}

CodecPtr OpenDecoder(const AVStream* stream, int threads, std::string* error) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (codec == nullptr) {
        *error = std::string("No decoder for ") + avcodec_get_name(stream->codecpar->codec_id);
        return nullptr;
    }
    CodecPtr context(avcodec_alloc_context3(codec));
    if (!context) {
        *error = "Out of memory";
        return nullptr;
    }
    int result = avcodec_parameters_to_context(context.get(), stream->codecpar);
    if (result >= 0) {
        context->thread_count = threads;
        context->pkt_timebase = stream->time_base;
        result = avcodec_open2(context.get(), codec, nullptr);
    }
    if (result < 0) {
        *error = std::string("The decoder for ") + codec->name +
                 " could not be opened: " + ErrorText(result);
        return nullptr;
    }
    return context;
}

double Seconds(int64_t timestamp, AVRational timeBase) {
    return static_cast<double>(timestamp) * av_q2d(timeBase);
}

}  // namespace media::ffmpeg

namespace media::ffmpeg {

double MediaOriginSeconds(const AVFormatContext* format) {
    if (format == nullptr) return 0;
    if (format->start_time != AV_NOPTS_VALUE) return Seconds(format->start_time, AV_TIME_BASE_Q);
    bool found = false;
    double earliest = 0;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* stream = format->streams[i];
        if (stream->start_time == AV_NOPTS_VALUE) continue;
        double start = Seconds(stream->start_time, stream->time_base);
        if (!found || start < earliest) earliest = start;
        found = true;
    }
    return found ? earliest : 0;
}

double MediaSeconds(int64_t timestamp, const AVStream* stream, double originSeconds) {
    return Seconds(timestamp, stream->time_base) - originSeconds;
}

}  // namespace media::ffmpeg
