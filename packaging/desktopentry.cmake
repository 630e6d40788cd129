# Included at install time with TEMPLATE, STAGED, COMMAND (the start menu,
# under the prefix), PROGRAM (empty for the menu itself) and APPDIR set:
# writes the desktop entry with the installed command into STAGED and
# installs it into APPDIR.
# In /usr the command is on every user's path; elsewhere it is named in full.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  get_filename_component(exec "${COMMAND}" NAME)
else()
  set(exec "${CMAKE_INSTALL_PREFIX}/${COMMAND}")
endif()

# Exec is a command line: a path with a blank or another reserved character
# would be cut into several arguments, so it is quoted, and inside the quotes
# ", `, $ and \ take a backslash.
set(reserved " \t\n\"'\\><~|&;$*?#()`")
string(LENGTH "${reserved}" count)
math(EXPR last "${count} - 1")
set(quote OFF)
foreach(i RANGE ${last})
  string(SUBSTRING "${reserved}" ${i} 1 c)
  string(FIND "${exec}" "${c}" at)
  if(at GREATER -1)
    set(quote ON)
  endif()
endforeach()
if(quote)
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
if(PROGRAM)
  string(APPEND exec " ${PROGRAM}")
endif()
# Then the entry's own escaping: a backslash is doubled in every value, and in
# Exec a percent sign is written %%.
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")

file(READ "${TEMPLATE}" entry)
string(REPLACE "%EXEC%" "${exec}" entry "${entry}")
file(WRITE "${STAGED}" "${entry}")
file(INSTALL "${STAGED}" DESTINATION "${CMAKE_INSTALL_PREFIX}/${APPDIR}")
