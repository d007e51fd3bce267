# The two addresses that decide whether the built panel reads a device. Source it.
#
#   device_address BUILD   the address the panel in BUILD connects to (KV3_DEVICE_ADDRESS)
#   machine_ipv4           the machine's own address as the panel sees it (LocalIP): its first
#                          IPv4 address that is not loopback, else 127.0.0.1. The panel leaves
#                          every byte from a device at that address unread.
# shellcheck shell=bash

device_address() {
  sed -n 's/^KV3_DEVICE_ADDRESS:[A-Z]*=//p' "$1/CMakeCache.txt"
}

machine_ipv4() {
  local address
  for address in $(hostname -I 2>/dev/null); do
    if [[ $address =~ ^[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+$ && $address != 127.* ]]; then
      echo "$address"
      return
    fi
  done
  echo 127.0.0.1
}
