#include "platform/media/Ffmpeg.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <mutex>
#include <utility>

namespace media::ffmpeg {
namespace {

constexpr int kInputBufferBytes = 64 * 1024;

// What the demuxer reads through: a descriptor of a regular file, and the
// flag that ends the reading early (FFmpeg asks its interrupt callback only
// in some of its loops, never around a custom input's reads).
struct FileInput {
    FileDescriptor file;
    std::atomic<bool>* cancelled = nullptr;
};

int ReadFile(void* opaque, uint8_t* buffer, int size) {
    const auto* input = static_cast<FileInput*>(opaque);
    if (input->cancelled != nullptr && input->cancelled->load()) return AVERROR_EXIT;
    for (;;) {
        ssize_t count = ::read(input->file.Get(), buffer, static_cast<size_t>(size));
        if (count > 0) return static_cast<int>(count);
        if (count == 0) return AVERROR_EOF;
        if (errno != EINTR) return AVERROR(errno);
    }
}

int64_t SeekFile(void* opaque, int64_t offset, int whence) {
    const int fd = static_cast<FileInput*>(opaque)->file.Get();
    if ((whence & AVSEEK_SIZE) != 0) {
        struct stat status {};
        return ::fstat(fd, &status) == 0 ? static_cast<int64_t>(status.st_size) : AVERROR(errno);
    }
    off_t position = ::lseek(fd, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
    return position < 0 ? AVERROR(errno) : static_cast<int64_t>(position);
}

int IsCancelled(void* opaque) { return static_cast<std::atomic<bool>*>(opaque)->load() ? 1 : 0; }

void FreeFileInput(AVIOContext* io) {
    if (io == nullptr) return;
    delete static_cast<FileInput*>(io->opaque);
    av_freep(&io->buffer);
    avio_context_free(&io);
}

std::string CannotOpen(const std::string& path, int code) {
    return "The file \"" + path + "\" could not be opened: " + ErrorText(code);
}

std::string NotRegular(const std::string& path) {
    return "The file \"" + path + "\" is not a regular file";
}

}  // namespace

void FormatCloser::operator()(AVFormatContext* context) const {
    AVIOContext* io = (context->flags & AVFMT_FLAG_CUSTOM_IO) != 0 ? context->pb : nullptr;
    avformat_close_input(&context);
    FreeFileInput(io);
}

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.Release();
    }
    return *this;
}

int FileDescriptor::Release() { return std::exchange(fd_, -1); }

FileDescriptor OpenRegularFile(const std::string& path, std::string* error) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        *error = CannotOpen(path, AVERROR(errno));
        return FileDescriptor();
    }
    if (!S_ISREG(status.st_mode)) {
        *error = NotRegular(path);
        return FileDescriptor();
    }
    // Non-blocking, so that a path turned into a FIFO since the test above
    // cannot hold the open; for a regular file the flag changes nothing.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) {
        *error = CannotOpen(path, AVERROR(errno));
        return FileDescriptor();
    }
    if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        *error = NotRegular(path);
        return FileDescriptor();
    }
    return file;
}

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

void QuietLibraryLog() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

FormatPtr OpenInput(const std::string& path, std::string* error, std::atomic<bool>* cancelled) {
    FileDescriptor file = OpenRegularFile(path, error);
    if (file.Get() < 0) return nullptr;
    return OpenInput(std::move(file), path, error, cancelled);
}

FormatPtr OpenInput(FileDescriptor file, const std::string& path, std::string* error,
                    std::atomic<bool>* cancelled) {
    QuietLibraryLog();
    auto input = std::make_unique<FileInput>(FileInput{std::move(file), cancelled});
    auto* buffer = static_cast<unsigned char*>(av_malloc(kInputBufferBytes));
    AVIOContext* io = buffer == nullptr ? nullptr
                                        : avio_alloc_context(buffer, kInputBufferBytes, 0, input.get(),
                                                             ReadFile, nullptr, SeekFile);
    if (io == nullptr) {
        av_free(buffer);
        *error = "Out of memory";
        return nullptr;
    }
    input.release();  // freed with `io`
    AVFormatContext* raw = avformat_alloc_context();
    if (raw == nullptr) {
        FreeFileInput(io);
        *error = "Out of memory";
        return nullptr;
    }
    raw->pb = io;
    raw->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (cancelled != nullptr) raw->interrupt_callback = AVIOInterruptCB{IsCancelled, cancelled};
    // The path only names the file for the format probe; nothing opens it again.
    int result = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
    if (result < 0) {  // the context is gone, the input is not
        FreeFileInput(io);
        *error = CannotOpen(path, result);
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
        // Packets carry time stamps in the stream's time base, and the decoder needs it to
        // interpret them.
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

// With a time base of 1/90000, a time stamp of 180000 gives 2.0 seconds.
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

int64_t StreamTimestamp(double mediaSeconds, const AVStream* stream, double originSeconds) {
    // Far inside int64_t, so that the conversion below is always defined.
    constexpr double kLimit = 4.0e18;
    double ticks = (mediaSeconds + originSeconds) / av_q2d(stream->time_base);
    if (std::isnan(ticks)) return 0;
    return static_cast<int64_t>(std::clamp(ticks, -kLimit, kLimit));
}

double MediaDurationSeconds(const AVFormatContext* format) {
    const double origin = MediaOriginSeconds(format);
    bool found = false;
    double end = 0;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* stream = format->streams[i];
        if ((stream->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0) continue;
        if (stream->duration == AV_NOPTS_VALUE || stream->duration <= 0) continue;
        double start = stream->start_time != AV_NOPTS_VALUE ? Seconds(stream->start_time, stream->time_base)
                                                            : origin;
        double streamEnd = start + Seconds(stream->duration, stream->time_base);
        end = found ? std::max(end, streamEnd) : streamEnd;
        found = true;
    }
    if (found) return std::max(0.0, end - origin);
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
        return Seconds(format->duration, AV_TIME_BASE_Q);
    return 0;
}

}  // namespace media::ffmpeg
