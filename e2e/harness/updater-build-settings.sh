#!/usr/bin/env bash
# Makes the updater's test fixture for the end-to-end build, once, in the
# folder given (a certificate authority and a server certificate for
# 127.0.0.1 made by openssl, a minisign key pair), and prints the CMake
# settings that point the test build's updater at it.
set -euo pipefail
dir="$1"
port=47443
mkdir -p "$dir"
cd "$dir"
if [ ! -f server.pem ]; then
  {
    printf 'subjectAltName=IP:127.0.0.1\n' >server.ext
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 3650 \
      -subj '/CN=Plumwick end-to-end CA' -keyout ca.key -out ca.pem
    openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj '/CN=127.0.0.1' \
      -keyout server.key -out server.csr
    openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 3650 \
      -extfile server.ext -out server.pem
  } >/dev/null 2>&1
fi
[ -f minisign.key ] || minisign -G -W -f -p minisign.pub -s minisign.key >/dev/null
echo "$port" >port
printf '%s\n' \
  "-DPLUMWICK_UPDATE_ENDPOINT=https://127.0.0.1:$port/api/pet/update/{{target}}/{{arch}}/{{current_version}}" \
  "-DPLUMWICK_UPDATE_PUBLIC_KEY=$(base64 -w0 minisign.pub)" \
  "-DPLUMWICK_UPDATE_TEST_CA=$dir/ca.pem"
