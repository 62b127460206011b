# What the web build and the web compile check share, sourced by both. The web toolchain must not see the system
# include folder, so the header-only libraries are reached through a folder of links; the code it compiles is the
# engine, the game, the online client, the application and the web host, without the desktop's sound, HTTP client
# and WebM decoder.

# Fills the folder $1 with the links to the header-only libraries.
web_links() {
  mkdir -p "$1"
  for library in glm fmt nlohmann boost rapidxml; do
    ln -sfn "/usr/include/$library" "$1/$library"
  done
  for header in /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h /usr/include/stb/stb_truetype.h; do
    ln -sfn "$header" "$1/$(basename "$header")"
  done
}

# Prints the sources the web build compiles, one a line, sorted.
web_sources() {
  git ls-files --cached --others --exclude-standard -- \
    'src/engine/*.cpp' 'src/game/*.cpp' 'src/online/*.cpp' 'src/host/app/*.cpp' 'src/host/web/*.cpp' |
    grep -v -e '^src/engine/audio/sdl/' -e '^src/online/http/' -e '^src/engine/video/webm/' | sort
}
