# Generates the app's demo videos (and their keyframe pictures) with the
# ffmpeg command's test sources, from a JSON manifest:
#   cmake -DMANIFEST=videos.json -DOUT=<resource folder> -DFFMPEG=<ffmpeg> -P make_videos.cmake
# Each entry: { "path": "Videos/Demo.mp4", "seconds": 6, "size": [640, 360], "fps": 25,
#               "source": "testsrc2" | "smptebars" | "rgbtestsrc",
#               "toneHz": 440 (0: no audio track), "keyframe": "Textures/Keyframes/Demo.png",
#               "frameCode": true }
# With "frameCode", a strip across the bottom eighth of the picture tells the
# frame's index N, so that a test reads it from a snapshot: its left half
# codes N mod 64, its right half floor(N / 64) mod 64, each value v as the
# colour (v mod 4, floor(v / 4) mod 4, floor(v / 16)) x 60 in RGB. The
# levels sit 60 apart (far more than the picture's coding errors) and never
# reach the 255 of the test sources' bars, so the bars can still be told
# from the strip.
file(READ ${MANIFEST} manifest)
string(JSON count LENGTH "${manifest}" videos)
if(count EQUAL 0)
  return()
endif()
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON path GET "${manifest}" videos ${i} path)
  string(JSON seconds GET "${manifest}" videos ${i} seconds)
  string(JSON w GET "${manifest}" videos ${i} size 0)
  string(JSON h GET "${manifest}" videos ${i} size 1)
  string(JSON fps GET "${manifest}" videos ${i} fps)
  string(JSON source GET "${manifest}" videos ${i} source)
  string(JSON tone GET "${manifest}" videos ${i} toneHz)
  if(NOT source MATCHES "^(testsrc2|smptebars|rgbtestsrc)$")
    message(FATAL_ERROR "${MANIFEST}: entry ${i}: unknown source '${source}'")
  endif()
  if(path MATCHES "\\.\\." OR path MATCHES "^/")
    message(FATAL_ERROR "${MANIFEST}: entry ${i}: bad path '${path}'")
  endif()
  get_filename_component(dir "${OUT}/${path}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  set(args -y -loglevel error -f lavfi -i "${source}=size=${w}x${h}:rate=${fps}:duration=${seconds}")
  set(maps "")
  string(JSON frameCode ERROR_VARIABLE noFrameCode GET "${manifest}" videos ${i} frameCode)
  if(NOT noFrameCode AND frameCode)
    math(EXPR strip "(${h} / 16) * 2")
    set(v "if(lt(X,W/2),mod(N,64),mod(floor(N/64),64))")
    set(code "r='mod(${v},4)*60':g='mod(floor(${v}/4),4)*60':b='floor(${v}/16)*60'")
    list(APPEND args
         -f lavfi -i "color=c=black:size=${w}x${strip}:rate=${fps}:duration=${seconds},format=rgb24,geq=${code}"
         -filter_complex "[0:v][1:v]overlay=0:main_h-overlay_h[v]")
    set(maps -map "[v]")
    if(tone GREATER 0)
      list(APPEND maps -map 2:a)
    endif()
  endif()
  if(tone GREATER 0)
    list(APPEND args -f lavfi -i "sine=frequency=${tone}:sample_rate=44100:duration=${seconds}"
         -c:a aac -b:a 64k)
  endif()
  list(APPEND args ${maps} -c:v libx264 -preset veryfast -pix_fmt yuv420p -g ${fps} -shortest "${OUT}/${path}")
  execute_process(COMMAND ${FFMPEG} ${args} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${MANIFEST}: entry ${i}: ffmpeg failed for ${path}")
  endif()
  string(JSON keyframe ERROR_VARIABLE noKeyframe GET "${manifest}" videos ${i} keyframe)
  if(NOT noKeyframe AND keyframe)
    get_filename_component(kdir "${OUT}/${keyframe}" DIRECTORY)
    file(MAKE_DIRECTORY "${kdir}")
    execute_process(COMMAND ${FFMPEG} -y -loglevel error -i "${OUT}/${path}" -frames:v 1
                            "${OUT}/${keyframe}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${MANIFEST}: entry ${i}: keyframe extraction failed for ${path}")
    endif()
  endif()
endforeach()
message(STATUS "make_videos: ${count} videos in ${OUT}")
