# Joins strings-table fragments into one table: -DOUT=<file> -DFRAGMENTS=<list>
file(WRITE ${OUT} "")
foreach(f ${FRAGMENTS})
  file(READ ${f} text)
  get_filename_component(name ${f} NAME)
  file(APPEND ${OUT} "/* ${name} */\n${text}\n")
endforeach()
