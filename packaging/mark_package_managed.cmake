# Run by CPack after it has installed the files into its staging folder and
# before it makes the package: writes the marker that tells the programs
# they are managed by the system's package manager.
file(WRITE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/${HARVANTA_PACKAGE_MARKER}"
  "This copy of Harvanta was installed by the system's package manager, which updates it.\n")
