#!/usr/bin/env bash
# Installs the Debian packages that building, running, testing and packaging HourMill need, if
# missing.
set -euo pipefail
packages=(g++ cmake make qt6-base-dev libqt6printsupport6 libgtest-dev libbenchmark-dev
          fonts-dejavu-core fonts-urw-base35 poppler-utils xvfb xauth xdotool
          librsvg2-bin desktop-file-utils appstream shared-mime-info libglib2.0-bin man-db
          dpkg-dev tzdata)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
((${#missing[@]})) || exit 0
install=(apt-get install -y -qq --no-install-recommends "${missing[@]}")
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Missing packages; as root run: apt-get update && ${install[*]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive "${install[@]}"
