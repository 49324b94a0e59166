# The time `epoch` (seconds since 1970) in UTC, in a format of string(TIMESTAMP),
# into `out`. string(TIMESTAMP) tells the time of SOURCE_DATE_EPOCH when that is
# set; the variable is given back as it was (unset stays unset, not empty).
function(zeko_epoch_date epoch format out)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(saved "$ENV{SOURCE_DATE_EPOCH}")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
  string(TIMESTAMP date "${format}" UTC)
  if(DEFINED saved)
    set(ENV{SOURCE_DATE_EPOCH} "${saved}")
  else()
    unset(ENV{SOURCE_DATE_EPOCH})
  endif()
  set(${out} "${date}" PARENT_SCOPE)
endfunction()
