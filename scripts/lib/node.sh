# use_node: puts a Node.js 20 or newer with its npm first on PATH and points
# npm's native builds (the server's SQLite module) at that Node's headers
# through npm_config_nodedir: prebuilt modules and header downloads come from
# hosts this project cannot reach. Sourced by the set-up scripts; needs
# lib/apt.sh.
#
# The system's Node.js is used when it is new enough and has its headers.
# Otherwise (Debian 12 ships Node.js 18) the official Node.js build, which the
# npm registry publishes as the package node-linux-<arch> with its headers,
# goes into build/node/ together with a matching npm, fetched by Debian's npm.

local_node_version=20.20.2
local_npm_version=11.19.1

# The folder a Node.js is installed in: bin/node, include/node/.
node_prefix() { dirname "$(dirname "$(readlink -f "$(command -v node)")")"; }

node_is_usable() {
  command -v node >/dev/null && command -v npm >/dev/null || return 1
  local major
  major="$(node -p 'process.versions.node.split(".")[0]')" || return 1
  [ "$major" -ge 20 ] && [ -f "$(node_prefix)/include/node/node.h" ]
}

install_local_node() {
  local target=$1 arch
  case "$(uname -m)" in
    x86_64) arch=x64 ;;
    aarch64) arch=arm64 ;;
    *) echo "No Node.js package on the npm registry for the processor $(uname -m)" >&2; return 1 ;;
  esac
  command -v npm >/dev/null || apt_install nodejs npm || return 1
  echo "Installing Node.js $local_node_version and npm $local_npm_version from the npm registry into $target"
  rm -rf "$target.partial"
  local install=(install --global --prefix "$target.partial" --no-audit --no-fund --loglevel=error)
  npm "${install[@]}" "node-linux-$arch@$local_node_version" || return 1
  # The new npm refuses an older Node.js, so the system's npm installs it running on the new Node.js.
  "$target.partial/bin/node" "$(readlink -f "$(command -v npm)")" "${install[@]}" "npm@$local_npm_version" || return 1
  rm -rf "$target" && mv "$target.partial" "$target"
}

use_node() {
  local local_node
  local_node="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build/node"
  if ! node_is_usable; then
    [ "$("$local_node/bin/node" --version 2>/dev/null)" = "v$local_node_version" ] ||
      install_local_node "$local_node" || return 1
    export PATH="$local_node/bin:$PATH"
    hash -r
    node_is_usable || { echo "The Node.js in $local_node cannot be used; remove that folder and try again" >&2; return 1; }
  fi
  npm_config_nodedir="$(node_prefix)"
  export npm_config_nodedir
}
