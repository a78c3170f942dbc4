#!/usr/bin/env bash
# Makes, once, in the folder given, what a development or test build needs to
# update from a local HTTPS server: a certificate authority and a server
# certificate for 127.0.0.1 made by openssl, and a minisign key pair. Prints
# the CMake settings that point the build's updater at the HTTPS port given
# and make it trust that authority and that key.
#   make-update-fixture.sh <folder> <https port>
set -euo pipefail
dir="$1"
port="$2"
mkdir -p "$dir"
cd "$dir"
if [ ! -f server.pem ]; then
  {
    printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\n' >server.ext
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 3650 \
      -subj '/CN=Plumwick development CA' -keyout ca.key -out ca.pem
    openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj '/CN=127.0.0.1' \
      -keyout server.key -out server.csr
    openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 3650 \
      -extfile server.ext -out server.pem
  } >/dev/null 2>&1
  chmod 600 ca.key server.key
fi
[ -f minisign.key ] || minisign -G -W -f -p minisign.pub -s minisign.key >/dev/null
echo "$port" >port
printf '%s\n' \
  "-DPLUMWICK_UPDATE_ENDPOINT=https://127.0.0.1:$port/api/pet/update/{{target}}/{{arch}}/{{current_version}}" \
  "-DPLUMWICK_UPDATE_PUBLIC_KEY=$(base64 -w0 minisign.pub)" \
  "-DPLUMWICK_UPDATE_TEST_CA=$dir/ca.pem"
