# Clips that look like what people have: phone and camera recordings, a TV
# stream, a web video, a screen recording. Included from CMakeLists.txt,
# which defines arv_test_clip, _ff and _index_colour.
#
# Every picture is the frame-index colour of TestMedia.h, drawn small and
# blown up (geq is slow on big pictures). Most also carry two patches of
# known colour in their bottom quarter, left (64, 128, 192) and right pure
# green, drawn in RGB before the conversion to YUV with the clip's own
# matrix and range, for the colour tests. Short, and x264 ultrafast, to keep
# the build quick.

set(_x264 -c:v libx264 -preset ultrafast -qp 0)
set(_aac -c:a aac -b:a 96k -shortest)
set(_patches "drawbox=x=0:y=ih*3/4:w=iw/4:h=ih/4:color=0x4080C0:t=fill,drawbox=x=iw*3/4:y=ih*3/4:w=iw/4:h=ih/4:color=0x00FF00:t=fill")
set(_bt709_tags -colorspace bt709 -color_primaries bt709 -color_trc bt709)
set(_bt601_tags -colorspace smpte170m -color_primaries smpte170m -color_trc smpte170m)
set(_bt2020_tags -colorspace bt2020nc -color_primaries bt2020 -color_trc bt2020-10)

# The lavfi source of index pictures of <width> x <height>, drawn at
# <base_w> x <base_h>, with the patches, converted with <matrix> and <range>
# to <pix_fmt>.
function(arv_index_source out width height base_w base_h rate seconds matrix range pix_fmt)
  set(${out} "color=c=black:s=${base_w}x${base_h}:r=${rate}:d=${seconds},${_index_colour},scale=w=${width}:h=${height}:flags=neighbor,${_patches},scale=out_color_matrix=${matrix}:out_range=${range},format=${pix_fmt}" PARENT_SCOPE)
endfunction()

function(arv_tone out seconds)
  set(${out} "sine=frequency=440:sample_rate=48000:duration=${seconds}" PARENT_SCOPE)
endfunction()

# A camera's 1080p60 recording with one key frame in its 6 s (as one that
# puts a key frame only at the start of a short clip) and B-frames, tagged
# BT.709, with sound.
arv_index_source(_src 1920 1080 64 36 60 6 bt709 tv yuv420p)
arv_tone(_tone 6)
# (Lossless x264 makes no B-frames, hence quantiser 1.)
arv_test_clip(hd1080p60_one_key.mp4 ${_ff} -f lavfi -i ${_src} -f lavfi -i ${_tone}
  -c:v libx264 -preset ultrafast -qp 1 -x264-params keyint=1000:bframes=3:b-adapt=0
  ${_bt709_tags} ${_aac} -movflags +faststart hd1080p60_one_key.mp4)

# 720p30 tagged BT.709, with sound.
arv_index_source(_src 1280 720 64 36 30 2 bt709 tv yuv420p)
arv_tone(_tone 2)
arv_test_clip(hd720_bt709.mp4 ${_ff} -f lavfi -i ${_src} -f lavfi -i ${_tone}
  ${_x264} ${_bt709_tags} ${_aac} hd720_bt709.mp4)

# SD 640 x 480 tagged BT.601 (SMPTE 170M), with sound.
arv_index_source(_src 640 480 64 48 30 2 bt601 tv yuv420p)
arv_tone(_tone 2)
arv_test_clip(sd_bt601.mp4 ${_ff} -f lavfi -i ${_src} -f lavfi -i ${_tone}
  ${_x264} ${_bt601_tags} ${_aac} sd_bt601.mp4)

# 720p in full range with the BT.601 matrix, as some phone cameras record.
arv_index_source(_src 1280 720 64 36 30 1 bt601 pc yuv420p)
arv_test_clip(full_range.mp4 ${_ff} -f lavfi -i ${_src}
  ${_x264} ${_bt601_tags} -color_range pc full_range.mp4)

# 10-bit BT.2020 (non-constant luminance), as an HDR-capable phone records.
arv_index_source(_src 1280 720 64 36 25 1 bt2020 tv yuv420p10le)
arv_test_clip(bt2020.mp4 ${_ff} -f lavfi -i ${_src}
  ${_x264} ${_bt2020_tags} bt2020.mp4)

# A 720p screen recording: no sound, no colour tags (made with BT.709, as
# players assume for 720 lines and more).
arv_index_source(_src 1280 720 64 36 30 1 bt709 tv yuv420p)
arv_test_clip(screen_720p_untagged.mp4 ${_ff} -f lavfi -i ${_src}
  ${_x264} screen_720p_untagged.mp4)

# A small untagged web clip (made with BT.601, as players assume below 720
# lines).
arv_index_source(_src 640 360 64 36 30 1 bt601 tv yuv420p)
arv_test_clip(web_360p_untagged.mp4 ${_ff} -f lavfi -i ${_src}
  ${_x264} web_360p_untagged.mp4)

# An MP4 whose streams start 5 s late (an edit of a longer recording): 4 s
# of media at 30 fps, with sound.
arv_index_source(_src 640 360 64 36 30 4 bt601 tv yuv420p)
arv_tone(_tone 4)
arv_test_clip(offset_start.mp4 ${_ff} -f lavfi -i ${_src} -f lavfi -i ${_tone}
  ${_x264} ${_aac} -output_ts_offset 5 offset_start.mp4)

# An MPEG-TS recording (its stamps start near 1.4 s) with one key frame in
# its 4 s, with sound.
arv_index_source(_src 640 360 64 36 30 4 bt601 tv yuv420p)
arv_tone(_tone 4)
arv_test_clip(long_gop.ts ${_ff} -f lavfi -i ${_src} -f lavfi -i ${_tone}
  ${_x264} -g 1000 ${_aac} long_gop.ts)

# A phone's variable frame rate: 30 fps with every fourth interval 10 ms
# longer (frame N at N/30 + floor(N/4) * 0.01 s), 2 s, with sound. The
# stamps are set on the output side with a fine encoder time base, which
# keeps them from being rounded to the source's 1/30 s.
arv_index_source(_src 1280 720 64 36 30 2 bt709 tv yuv420p)
arv_tone(_tone 2.2)
arv_test_clip(vfr_phone.mp4 ${_ff} -f lavfi -i ${_src} -f lavfi -i ${_tone}
  -vf "settb=1/15360,setpts='(N/30+floor(N/4)*0.01)/TB'" -enc_time_base 1/15360
  ${_x264} -fps_mode vfr ${_bt709_tags} ${_aac} vfr_phone.mp4)

# A web video of an odd size, 321 x 241, in VP9 and Opus.
arv_test_clip(odd_size.webm ${_ff}
  -f lavfi -i "color=c=black:s=321x241:r=25:d=1,${_index_colour},scale=out_color_matrix=bt601:out_range=tv,format=yuv420p"
  -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=1"
  -c:v libvpx-vp9 -deadline realtime -cpu-used 8 -lossless 1 -c:a libopus -shortest odd_size.webm)

# A phone held upright: 1080 x 1920, BT.709, with sound.
arv_index_source(_src 1080 1920 54 96 30 1 bt709 tv yuv420p)
arv_tone(_tone 1)
arv_test_clip(portrait_1080x1920.mp4 ${_ff} -f lavfi -i ${_src} -f lavfi -i ${_tone}
  ${_x264} ${_bt709_tags} ${_aac} portrait_1080x1920.mp4)
