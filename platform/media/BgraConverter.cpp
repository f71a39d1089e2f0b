#include "platform/media/BgraConverter.h"

#include <memory>

namespace media {
namespace {

// The smallest picture height that players take for high definition when
// the stream does not name its matrix.
constexpr int kHighDefinitionLines = 720;

// Pictures whose memory is kept for the next ones: more than a player holds
// at once (those decoded ahead, the one under decision, the one handed over
// for upload and the one being made).
constexpr size_t kPicturesKept = 8;

int MatrixOf(const AVFrame& frame) {
    switch (frame.colorspace) {
        case AVCOL_SPC_BT709: return SWS_CS_ITU709;
        case AVCOL_SPC_BT470BG:
        case AVCOL_SPC_SMPTE170M: return SWS_CS_ITU601;
        case AVCOL_SPC_BT2020_NCL: return SWS_CS_BT2020;
        case AVCOL_SPC_SMPTE240M: return SWS_CS_SMPTE240M;
        case AVCOL_SPC_FCC: return SWS_CS_FCC;
        default: return frame.height >= kHighDefinitionLines ? SWS_CS_ITU709 : SWS_CS_ITU601;
    }
}

bool IsFullRange(const AVFrame& frame) {
    if (frame.color_range == AVCOL_RANGE_JPEG) return true;
    if (frame.color_range == AVCOL_RANGE_MPEG) return false;
    switch (frame.format) {
        case AV_PIX_FMT_YUVJ420P:
        case AV_PIX_FMT_YUVJ422P:
        case AV_PIX_FMT_YUVJ444P:
        case AV_PIX_FMT_YUVJ440P:
        case AV_PIX_FMT_YUVJ411P: return true;
        default: return false;
    }
}

}  // namespace

BgraConverter::BgraConverter(int width, int height)
    : width_(width), height_(height), pictures_(width, height, kPicturesKept) {}

bool BgraConverter::Source::operator==(const Source& other) const {
    return width == other.width && height == other.height && format == other.format &&
           matrix == other.matrix && fullRange == other.fullRange;
}

bool BgraConverter::Prepare(const Source& source) {
    if (scaler_ && source == source_) return true;
    source_ = source;
    // The decoded size can differ from the natural size (and change
    // mid-stream); the picture is always scaled to the natural size.
    scaler_.reset(sws_getContext(source.width, source.height, static_cast<AVPixelFormat>(source.format),
                                 width_, height_, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr,
                                 nullptr));
    if (!scaler_) return false;
    // RGB sources have no matrix; swscale then ignores these details.
    const int* coefficients = sws_getCoefficients(source.matrix);
    sws_setColorspaceDetails(scaler_.get(), coefficients, source.fullRange ? 1 : 0,
                             sws_getCoefficients(SWS_CS_DEFAULT), 0, 0, 1 << 16, 1 << 16);
    return true;
}

SampleBufferPtr BgraConverter::Convert(const AVFrame& frame) {
    if (!Prepare(Source{frame.width, frame.height, frame.format, MatrixOf(frame), IsFullRange(frame)}))
        return nullptr;
    auto sample = std::make_unique<SampleBuffer>(SampleBuffer{0, pictures_.Make()});
    uint8_t* destination[4] = {sample->pixels.BaseAddress(), nullptr, nullptr, nullptr};
    int destinationStride[4] = {sample->pixels.BytesPerRow(), 0, 0, 0};
    sws_scale(scaler_.get(), frame.data, frame.linesize, 0, frame.height, destination, destinationStride);
    return sample;
}

}  // namespace media
