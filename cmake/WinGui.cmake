# The native Win32 view (src/wingui) and keyburn.exe, built when cross-compiling for
# Windows (the `windows` and `windows-package` presets). A GUI-subsystem program with a
# wide-character entry (wWinMain), its resources (icon, manifest, version) made from
# packaging/windows/keyburn.rc.in. libstdc++, libgcc and winpthread are linked
# statically (cmake/mingw-w64.cmake), so it needs only the system's own DLLs.
file(GLOB wingui_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/wingui/*.cpp)
list(REMOVE_ITEM wingui_sources ${PROJECT_SOURCE_DIR}/src/wingui/main.cpp)
add_library(keyburn_wingui STATIC ${wingui_sources})
target_link_libraries(keyburn_wingui PUBLIC keyburn_core comctl32 shell32 ole32 gdi32 user32)
target_compile_definitions(keyburn_wingui PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                                                 WINVER=0x0A00 _WIN32_WINNT=0x0A00)
target_include_directories(keyburn_wingui PUBLIC ${KEYBURN_GENERATED_DIR})
keyburn_set_warnings(keyburn_wingui)

set(KEYBURN_ICON ${PROJECT_SOURCE_DIR}/packaging/windows/keyburn.ico)
set(KEYBURN_MANIFEST ${PROJECT_SOURCE_DIR}/packaging/windows/keyburn.manifest)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/keyburn.rc.in
               ${KEYBURN_GENERATED_DIR}/keyburn.rc @ONLY)
set(KEYBURN_RESOURCES ${KEYBURN_GENERATED_DIR}/keyburn.rc)
set_source_files_properties(${KEYBURN_RESOURCES} PROPERTIES OBJECT_DEPENDS
                            "${KEYBURN_ICON};${KEYBURN_MANIFEST}")

add_executable(keyburn WIN32 ${PROJECT_SOURCE_DIR}/src/wingui/main.cpp ${KEYBURN_RESOURCES})
target_link_libraries(keyburn PRIVATE keyburn_wingui)
target_link_options(keyburn PRIVATE -municode)
keyburn_set_warnings(keyburn)

# The versions the Windows packages carry (scripts/package-windows): the program's own
# (KEYBURN_VERSION, as the .deb's), and its numeric start, which Windows Installer
# compares to replace an older package (cmake/Version.cmake).
file(WRITE ${KEYBURN_GENERATED_DIR}/windows-version.txt
     "${KEYBURN_VERSION}\n${KEYBURN_NUMERIC_VERSION}\n")
