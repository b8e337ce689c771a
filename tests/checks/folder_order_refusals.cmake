# The folder order check run on a small tree of its own under WORK: each way of including a
# header of a higher rung is named, and what keeps the order passes. CHECK is folder_order.cmake.
cmake_minimum_required(VERSION 3.25)
set(tree ${WORK}/src)
file(REMOVE_RECURSE ${tree})
# low/ and its subfolder low/qt/ on rung 1 and 3, high/ on rung 2; stray/ is not in the list.
set(folders 1 low lib 2 high lib 3 low/qt lib)
file(WRITE ${tree}/low/base.h "#pragma once\n")
file(WRITE ${tree}/high/top.h "#pragma once\n#include \"low/base.h\"\n")
file(WRITE ${tree}/low/qt/window.cpp "#include \"high/top.h\"\n#include <vector>\n")
file(WRITE ${tree}/main.cpp "#include \"low/qt/window.cpp\"\n")
file(WRITE ${tree}/low/plain.cpp "#include \"high/top.h\"\n")
file(WRITE ${tree}/low/parent.cpp "#include \"../high/top.h\"\n")
file(WRITE ${tree}/low/detour.cpp "#include \"low/../high/top.h\"\n")
file(WRITE ${tree}/low/here.cpp "#include \"./base.h\"\n")
file(WRITE ${tree}/low/angle.cpp "#  include <high/top.h>\n")
file(WRITE ${tree}/low/qt/window.h "#pragma once\n")
file(WRITE ${tree}/low/beside.cpp "#include \"qt/window.h\"\n")
file(WRITE ${tree}/stray/lost.cpp "#include \"low/base.h\"\n")

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} "-DFOLDERS=${folders}" -P ${CHECK}
                RESULT_VARIABLE failed ERROR_VARIABLE said OUTPUT_VARIABLE said_too)
set(said "${said}${said_too}")
if(NOT failed)
  message(FATAL_ERROR "The check let every include through:\n${said}")
endif()
foreach(expected
    "low/plain.cpp (low, rung 1) includes high/top.h (high, rung 2)"
    "low/parent.cpp includes \"../high/top.h\""
    "low/detour.cpp includes \"low/../high/top.h\""
    "low/here.cpp includes \"./base.h\""
    "low/angle.cpp includes <high/top.h>"
    "low/beside.cpp includes \"qt/window.h\" from its own folder"
    "stray/ is not in the folder list")
  string(FIND "${said}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "The check did not name: ${expected}\nIt said:\n${said}")
  endif()
endforeach()
foreach(kept "high/top.h" "low/qt/window.cpp" "main.cpp")
  string(FIND "${said}" "  ${kept}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "The check refused ${kept}, which keeps the order:\n${said}")
  endif()
endforeach()
file(REMOVE_RECURSE ${tree})
