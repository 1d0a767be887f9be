# qlm_find_wine(<why>)
# Finds the Wine loader and its server, which the tests run Windows programs
# with, as QLM_WINE64 and QLM_WINESERVER; stops with a message naming <why>
# they are needed and how to get them when either is missing.
function(qlm_find_wine why)
  # Debian's wine64 package puts the loader and the server in /usr/lib/wine
  # only; the wine package adds the commands on PATH.
  find_program(QLM_WINE64 wine64 PATHS /usr/lib/wine)
  if(QLM_WINE64)
    get_filename_component(wine_folder ${QLM_WINE64} DIRECTORY)
  endif()
  # The server must be the one of the same Wine as the loader.
  find_program(QLM_WINESERVER NAMES wineserver64 wineserver NAMES_PER_DIR
               HINTS ${wine_folder} PATHS /usr/lib/wine)
  if(NOT QLM_WINE64 OR NOT QLM_WINESERVER)
    message(FATAL_ERROR "${why} need Wine, which was not found: run "
                        "tools/install-deps.sh")
  endif()
endfunction()
