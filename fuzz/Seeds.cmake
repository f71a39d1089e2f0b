# Writes a fuzz target's seed folder OUT: every ```json block of the
# Markdown files DOCS, and a copy of each of the files FILES (both lists
# separated by '|').
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
string(REPLACE "|" ";" DOCS "${DOCS}")
string(REPLACE "|" ";" FILES "${FILES}")

foreach(doc IN LISTS DOCS)
  file(READ "${doc}" text)
  # A ';' would split the block list: park it while the blocks are cut out.
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REGEX MATCHALL "```json\n[^`]*```" blocks "${text}")
  get_filename_component(stem "${doc}" NAME_WE)
  set(n 0)
  foreach(block IN LISTS blocks)
    math(EXPR n "${n} + 1")
    string(REGEX REPLACE "^```json\n" "" block "${block}")
    string(REGEX REPLACE "```$" "" block "${block}")
    string(REPLACE "<semicolon>" ";" block "${block}")
    file(WRITE "${OUT}/${stem}-${n}.json" "${block}")
  endforeach()
endforeach()

foreach(f IN LISTS FILES)
  file(COPY "${f}" DESTINATION "${OUT}")
endforeach()
