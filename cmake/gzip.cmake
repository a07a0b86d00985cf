# kivo_gzip(OUT IN): a build rule that writes IN gzipped into OUT with
# gzip -9n, which leaves out the file's name and time, so that the same
# file makes the same bytes: the form Debian's policy asks for manual
# pages and changelogs.
function(kivo_gzip out in)
  add_custom_command(OUTPUT ${out}
    COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" ${in} ${out}
    DEPENDS ${in}
    VERBATIM)
endfunction()
