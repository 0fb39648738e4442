#!/usr/bin/env bash
# Writes the embedded game text, assets/game/spider.ini, with its game data made from
# assets/game/setting.xml. The XML is kept in the repository with LF lines (the asset folder is
# normalised to LF); the game data carries it with CR LF between its elements, uncompressed, in
# Base64. SPIDER_SCREEN_NAME sets the maker's portal account name written into the text.
# Run it again after changing setting.xml, and commit both files.
set -euo pipefail
cd "$(dirname "$0")/../../assets/game"

screen_name="${SPIDER_SCREEN_NAME:-quorvane}"
# LF to CR LF between lines, none after the last: the XML ends with its closing tag.
gamedata="$(sed -e '$!s/$/\r/' setting.xml | head -c -1 | base64 -w0)"

{
  printf '[Game]\n'
  printf 'title=%s\n' 'スパイダーソリティア'
  printf 'title_en=%s\n' 'Spider Solitaire'
  printf 'width=%s\n' 622
  printf 'height=%s\n' 478
  printf 'gamedata=%s\n' "$gamedata"
  printf 'screen_name=%s\n' "$screen_name"
  printf 'name=%s\n' 'クオルベン事務局'
  printf '[Item]\n'
  printf 'ver=%s\n' 20120326
} > spider.ini.tmp
mv spider.ini.tmp spider.ini
echo "gametext: wrote $(pwd)/spider.ini"
