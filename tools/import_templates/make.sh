#!/usr/bin/env bash
# Remakes the delivered import templates (data/*.xls, or into the folder given) from their flat
# OpenDocument sources here with LibreOffice: text columns stay text (leading zeros), date
# columns are date cells.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$here/../../data}" # another folder for a trial
profile="$(mktemp -d)"
trap 'rm -rf "$profile"' EXIT
for source in "$here"/*.fods; do
  soffice -env:UserInstallation="file://$profile" --headless --convert-to xls --outdir "$out" "$source"
done
