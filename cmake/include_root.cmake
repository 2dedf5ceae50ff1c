# No target sees the source root. Each library instead gets an include root
# of its own: a directory in the build tree holding nothing but a link to
# the library's folder, on the library's PUBLIC include path. So
# `#include "engine/value.h"` builds exactly in the targets that link the
# engine, and an include that runs against the direction of the links
# (engine/ including convert/...) fails to build.

# Makes the root that exposes `folder` (relative to the source root, for
# example "engine" or "platform/win32") and stores its path in `out`.
function(tembrix_folder_root folder out)
  string(REPLACE "/" "_" name "${folder}")
  set(root ${CMAKE_BINARY_DIR}/include_roots/${name})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# Puts the root of `folder` on `target`'s PUBLIC include path.
function(tembrix_include_root target folder)
  tembrix_folder_root(${folder} root)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
