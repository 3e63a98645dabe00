# cmake -DSOURCE_DIR=<tree> -P check_section_index.cmake
# The largest files open with an index of their sections; every name in the index has its
# "// == Name ==" marker in the file, and every marker is in the index.
cmake_minimum_required(VERSION 3.25)
set(files
    platform/backend/renderer.cpp
    platform/net/http_client.cpp
    platform/backend/text.cpp
    crafting/data/recipe_store.cpp
    platform/store/save_store.cpp)
foreach(file ${files})
  file(READ ${SOURCE_DIR}/${file} text)
  if(NOT text MATCHES "^// Sections, each marked \"// == Name ==\":\n")
    message(FATAL_ERROR "${file}: does not open with its index of sections")
  endif()
  # The index: the comment lines after the first, up to the first line that is not a comment.
  string(REGEX MATCH "^// Sections[^\n]*\n((//[^\n]*\n)*)" head "${text}")
  set(index "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "//  *" "" index "${index}")
  string(REPLACE "\n" " " index "${index}")
  string(REGEX REPLACE "\\.[ ]*$" "" index "${index}")
  string(REPLACE "; " ";" names "${index}")
  string(REGEX MATCHALL "// == [^\n]* ==" markers "${text}")
  list(REMOVE_ITEM markers "// == Name ==")
  set(marked "")
  foreach(marker ${markers})
    string(REGEX REPLACE "^// == (.*) ==$" "\\1" name "${marker}")
    list(APPEND marked "${name}")
  endforeach()
  foreach(name ${names})
    string(STRIP "${name}" name)
    if(NOT name IN_LIST marked)
      message(FATAL_ERROR "${file}: section \"${name}\" is in the index but has no marker")
    endif()
  endforeach()
  foreach(name ${marked})
    if(NOT name IN_LIST names)
      message(FATAL_ERROR "${file}: marker \"${name}\" is missing from the index")
    endif()
  endforeach()
  list(LENGTH marked count)
  message(STATUS "${file}: ${count} sections")
endforeach()
