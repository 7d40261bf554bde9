# Installed folders are readable and searchable by everyone whatever the umask of the install:
# CMake creates them with the umask applied, so a root shell with umask 077 would install
# programs that no user can start. Included last, so that its rule runs after every other one
# and sees every installed file; it adds read and search rights to the folders below the prefix
# that hold them, and takes none away.
install(CODE [[
  set(zobrel_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/")
  string(LENGTH "${zobrel_root}" zobrel_length)
  set(zobrel_dirs)
  foreach(zobrel_file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    get_filename_component(zobrel_dir "${zobrel_file}" DIRECTORY)
    string(SUBSTRING "${zobrel_dir}" 0 ${zobrel_length} zobrel_head)
    while(zobrel_head STREQUAL zobrel_root)
      list(APPEND zobrel_dirs "${zobrel_dir}")
      get_filename_component(zobrel_dir "${zobrel_dir}" DIRECTORY)
      string(SUBSTRING "${zobrel_dir}" 0 ${zobrel_length} zobrel_head)
    endwhile()
  endforeach()
  if(zobrel_dirs)
    list(REMOVE_DUPLICATES zobrel_dirs)
    execute_process(COMMAND chmod go+rx -- ${zobrel_dirs} COMMAND_ERROR_IS_FATAL ANY)
  endif()
]])
