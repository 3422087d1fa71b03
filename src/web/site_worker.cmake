# Writes the site's service worker from its template: the list of the site's files and a
# version made from their contents. Run by the web build with SITE_DIR, SITE_FILES, TEMPLATE and
# OUTPUT (the worker, which the build then minifies into the site).
set(hashes "")
set(listed "")
foreach(name ${SITE_FILES})
  file(SHA256 ${SITE_DIR}/${name} hash)
  string(APPEND hashes "${name} ${hash}\n")
  string(APPEND listed "  \"${name}\",\n")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 SITE_VERSION)
set(SITE_FILE_LIST "[\n  \"./\",\n${listed}]")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
