# Writes the site's index.html from programs/page/index.html: the bytes of each file the first frame waits for
# (the page's progress counts them as they come) and the sounds the page brings after it.
#   cmake -DSITE=folder -DTEMPLATE=programs/page/index.html -DLATER_SOUNDS="a.ogg;b.ogg" -P write_index.cmake
set(first_files)
foreach(name yokero.js yokero.wasm yokero.data)
  file(SIZE ${SITE}/${name} bytes)
  list(APPEND first_files "${name}:${bytes}")
endforeach()
list(JOIN first_files " " FIRST_FILES)
list(JOIN LATER_SOUNDS " " LATER_SOUNDS)
configure_file(${TEMPLATE} ${SITE}/index.html @ONLY)
