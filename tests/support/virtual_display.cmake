# M120_XVFB_RUN runs a command on a virtual X display of its own (tests/support/virtual_display.sh,
# called as xvfb-run is: -a -s "SERVER ARGS" COMMAND…); empty when Xvfb is missing.
find_program(M120_XVFB Xvfb)
set(M120_XVFB_RUN "")
if(M120_XVFB)
  set(M120_XVFB_RUN ${CMAKE_CURRENT_LIST_DIR}/virtual_display.sh)
endif()
