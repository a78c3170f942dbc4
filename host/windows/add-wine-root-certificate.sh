#!/usr/bin/env bash
# Adds a PEM certificate to the root store of the Wine prefix in WINEPREFIX,
# so that WinHTTP there trusts servers it vouches for.
#
#   add-wine-root-certificate.sh CERTIFICATE.pem
#
# The store keeps each certificate under its SHA-1 thumbprint as a blob of
# properties; property 32 is the encoded certificate itself.
set -euo pipefail
der=$(mktemp)
trap 'rm -f "$der"' EXIT
openssl x509 -in "$1" -outform DER -out "$der"
thumbprint=$(sha1sum "$der" | cut -c1-40 | tr a-f A-F)
blob=$(python3 - "$der" <<'PY'
import struct, sys
der = open(sys.argv[1], 'rb').read()
print((struct.pack('<III', 32, 1, len(der)) + der).hex())
PY
)
wine reg add "HKLM\\Software\\Microsoft\\SystemCertificates\\Root\\Certificates\\$thumbprint" \
  /v Blob /t REG_BINARY /d "$blob" /f >/dev/null 2>&1
