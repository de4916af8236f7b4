# The Debian packages that building, testing and running lumora need (sourced by the scripts).
LUMORA_PACKAGES=(build-essential cmake ninja-build lld pkg-config qt6-base-dev qt6-base-dev-tools
  libqt6opengl6-dev libqt6sql6-mysql libqt6sql6-sqlite qt6-charts-dev libqt6charts6 libgl-dev
  mariadb-server-core mariadb-client libmariadb-dev libxlsxwriter-dev libfreexl-dev libzip-dev libcrypto++-dev
  libzint-dev libicu-dev ccache qt6-translations-l10n fonts-noto-cjk fonts-arphic-uming fonts-wqy-microhei xvfb xauth
  adwaita-icon-theme poppler-utils zbar-tools libreoffice-calc-nogui clang libclang-rt-14-dev)

# Optional, by hand only (never installed by setup.sh or CI): scripts/galera_cluster.sh runs the
# several-workstation tests on a three-node Galera cluster.
LUMORA_CLUSTER_PACKAGES=(galera-4)
