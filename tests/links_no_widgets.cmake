# Fails when one of the PROGRAMS (a ";" list) loads the widget library: the core test programs
# prove that the core runs without windows.
foreach(program ${PROGRAMS})
  execute_process(COMMAND ldd ${program} OUTPUT_VARIABLE libraries RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "ldd could not read ${program}")
  endif()
  if(libraries MATCHES "Qt6Widgets")
    message(FATAL_ERROR "${program} links Qt6Widgets")
  endif()
endforeach()
