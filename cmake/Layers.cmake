# Each layer of the code sees only the source folders it may include. A layer's include
# folder holds links to those folders and nothing else, so an include of another layer's
# header (the engine reaching into game code, the game or the front end reaching into the
# app) does not compile. scripts/check-layers.sh checks what the compiler cannot: relative
# includes that climb out of a folder, and library headers that sit in the system folders.
function(ridgeline_layer_includes target visibility)
  set(dir ${CMAKE_BINARY_DIR}/layers/${target})
  file(MAKE_DIRECTORY ${dir})
  foreach(folder ${ARGN})
    if(NOT EXISTS ${dir}/${folder})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${dir}/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${visibility} ${dir})
endfunction()
