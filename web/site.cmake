# cmake -DSITE=dir -DTEMPLATE=sw.js.in -DZIP=file.zip -DSTAGE=dir -P site.cmake
# Writes the site's service worker, which caches every file of the site under
# the build's version (a digest of the files' names and contents, so that a
# new build replaces the old cache and an unchanged one keeps it), and packs
# the site as a zip whose folder mathe-werkstatt/ holds index.html.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(digests "")
set(MW_FILES "")
foreach(f IN LISTS files)
  file(SHA256 ${SITE}/${f} h)
  string(APPEND digests "${f} ${h}\n")
  string(APPEND MW_FILES "  './${f}',\n")
endforeach()
string(SHA256 MW_VERSION "${digests}")
string(SUBSTRING "${MW_VERSION}" 0 16 MW_VERSION)
configure_file(${TEMPLATE} ${SITE}/sw.js.new @ONLY)
# An unchanged site keeps its service worker file, so browsers see no update.
file(COPY_FILE ${SITE}/sw.js.new ${SITE}/sw.js ONLY_IF_DIFFERENT)
file(REMOVE ${SITE}/sw.js.new)

file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
file(COPY ${SITE}/ DESTINATION ${STAGE}/mathe-werkstatt)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP}.new --format=zip mathe-werkstatt
  WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "The zip of the site could not be written")
endif()
file(RENAME ${ZIP}.new ${ZIP})
file(REMOVE_RECURSE ${STAGE})
