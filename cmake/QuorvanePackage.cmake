# The Debian package, made by CPack from the install rules (cpack -G DEB in the build folder).
# dpkg-shlibdeps finds the libraries the executables need; the binaries are stripped.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VENDOR Brenhaven)
set(CPACK_PACKAGE_CONTACT "Brenhaven <quorvane@brenhaven.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "collect the e-mail addresses of many presentation files")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Text in pictures: the libraries come with the recogniser module (libtesseract5, liblept5, found
# by dpkg-shlibdeps); the English language data it reads with is a package of its own.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "tesseract-ocr-eng")
# The window asks for Arial; Liberation Sans has its measures, so the controls keep their layout.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation2)
# CPack puts the summary above this as the synopsis line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quorvane reads the text of every slide of many presentation files at once and
lists each distinct e-mail address once, in the order it was found. It reads
Office Open XML (.pptx and kin), binary PowerPoint (.ppt, .pps, .pot) and
OpenDocument (.odp, .otp) presentations, and walks folders with all their
subfolders.
.
The package holds the window, quorvane, and the batch command
quorvane-extract, which writes the addresses as lines, CSV or JSON.")

include(CPack)
