# kivo_found_option(NAME DOC FOUND WHAT LIBRARY): the option NAME defaults to
# whether FOUND is true. The default is taken again at every configure, so a
# build folder made before the library was installed turns the option on
# once it is; a value set to the other one by hand (-DNAME=...) is kept.
# When the option ends up off, appends "WHAT (why)" to kivo_skipped.
macro(kivo_found_option name doc found what library)
  if(${found})
    set(_kivo_default ON)
  else()
    set(_kivo_default OFF)
  endif()
  # The value is the last default unless it was set by hand.
  if(NOT DEFINED CACHE{${name}} OR
     (DEFINED CACHE{_kivo_default_${name}} AND
      ((${name} AND _kivo_default_${name}) OR (NOT ${name} AND NOT _kivo_default_${name}))))
    set(${name} ${_kivo_default} CACHE BOOL "${doc}" FORCE)
  else()
    set(${name} "${${name}}" CACHE BOOL "${doc}")
  endif()
  set(_kivo_default_${name} ${_kivo_default} CACHE INTERNAL "")
  if(NOT ${name})
    if(${found})
      list(APPEND kivo_skipped "${what} (${name}=OFF)")
    else()
      list(APPEND kivo_skipped "${what} (${library} not found)")
    endif()
  endif()
endmacro()
