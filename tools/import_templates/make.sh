#!/usr/bin/env bash
# Remakes the delivered import templates (data/*.xls) from their flat OpenDocument sources here,
# with LibreOffice: text columns stay text (leading zeros), date columns are date cells.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$here/../../data"
profile="$(mktemp -d)"
trap 'rm -rf "$profile"' EXIT
for source in "$here"/*.fods; do
  soffice -env:UserInstallation="file://$profile" --headless --convert-to xls --outdir "$out" "$source"
done
