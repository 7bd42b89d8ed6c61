# expected_files LAUNCHER_DIR ASSETS_DIR: every file an installation holds, relative to its prefix, sorted.
# The launcher lies in LAUNCHER_DIR (bin for `cmake --install`, games in the Debian package).
expected_files() {
  local launcher_dir=$1 assets=$2 folder size
  {
    echo "$launcher_dir/yokero"
    echo libexec/yokero/yokero
    for folder in 画像 音楽; do
      (cd "$assets" && find "$folder" -type f \( -name '*.png' -o -name '*.ogg' \)) | sed 's|^|share/yokero/|'
    done
    echo share/applications/org.example.yokero.desktop
    echo share/metainfo/org.example.yokero.metainfo.xml
    for size in 16 32 48 64 128 256; do
      echo "share/icons/hicolor/${size}x${size}/apps/yokero.png"
    done
    echo share/man/man6/yokero.6.gz
    echo share/doc/yokero/copyright
    echo share/doc/yokero/changelog.gz
  } | LC_ALL=C sort
}
