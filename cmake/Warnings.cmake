# SPDX-License-Identifier: GPL-3.0-or-later
# Strict warnings for the project's own targets only, never for dependencies.
function(rezizeza_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wconversion -Wshadow -Wold-style-cast
    -Wnon-virtual-dtor -Woverloaded-virtual)
  if(REZIZEZA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
