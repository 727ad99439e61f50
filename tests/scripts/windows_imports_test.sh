#!/usr/bin/env bash
# keyburn.exe needs only DLLs that every Windows 10 and 11 has: its import table (read
# with objdump -p) names system DLLs only, none of MinGW's (libstdc++, libgcc,
# libwinpthread), which are linked in statically.
# Usage: windows_imports_test.sh <keyburn.exe> [objdump]
set -euo pipefail
exe=$1
objdump=${2:-x86_64-w64-mingw32-objdump}
# odbc32.dll is Windows' own ODBC driver manager (the line's serial registry), in System32.
system_dlls=" kernel32.dll user32.dll gdi32.dll comctl32.dll shell32.dll ole32.dll advapi32.dll msvcrt.dll odbc32.dll "
mapfile -t imported < <("$objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')
if [ ${#imported[@]} -eq 0 ]; then
  echo "windows imports: no import table read from $exe"
  exit 1
fi
status=0
for dll in "${imported[@]}"; do
  if [[ "$system_dlls" != *" $dll "* ]]; then
    echo "windows imports: $exe needs $dll, which is not a system DLL"
    status=1
  fi
done
[ $status -eq 0 ] && echo "windows imports: ${imported[*]} (system DLLs only)"
exit $status
