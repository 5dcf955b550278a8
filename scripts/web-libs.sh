# The libraries of the browser build, from Debian's source packages, built
# once with Emscripten into a prefix outside the work tree (so every clone
# reuses it). Sourced by scripts/web; sets PR_WEB_PREFIX.
#
# The prefix is named after a hash of this file: changing how a library is
# built makes a new one. Emscripten's own ports download from the internet,
# so none of them is used.

# Debian's Emscripten runs its JavaScript tools with Debian's node modules
# (acorn), which a Node.js from elsewhere does not look for.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# Source package, then how it is built (see build_one below).
PR_WEB_SOURCES=(zlib libpng1.6 libjpeg-turbo freetype giflib sqlite3 libsdl2 libsdl2-ttf libsdl2-mixer)

pr_web_prefix_path() {
    local hash
    hash=$(cat "${BASH_SOURCE[0]}" | sha256sum | cut -c1-16)
    echo "${XDG_CACHE_HOME:-$HOME/.cache}/pixelrooms-web/$hash"
}

# apt with a source list and lists folder of its own: the machine's apt
# configuration is left as it is. The URIs come from the machine's own
# Debian sources.
pr_web_apt_setup() {
    local dir="$1"
    mkdir -p "$dir/lists/partial" "$dir/parts"
    : >"$dir/sources.list"
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [[ -f "$f" ]] || continue
        # deb822 stanzas that carry Debian's own binary packages, as deb-src lines.
        awk -v RS= -F '\n' '{
            t = ""; u = ""; s = ""; c = ""; k = ""
            for (i = 1; i <= NF; i++) {
                if ($i ~ /^Types:/) t = substr($i, 7)
                else if ($i ~ /^URIs:/) u = substr($i, 6)
                else if ($i ~ /^Suites:/) s = substr($i, 8)
                else if ($i ~ /^Components:/) c = substr($i, 12)
                else if ($i ~ /^Signed-By:/) k = substr($i, 11)
            }
            if (t !~ /deb/ || u !~ /debian/) next
            gsub(/^ +| +$/, "", k)
            opt = k != "" ? "[signed-by=" k "] " : ""
            nu = split(u, us, " "); ns = split(s, ss, " ")
            for (a = 1; a <= nu; a++) for (b = 1; b <= ns; b++) print "deb-src " opt us[a] " " ss[b] c
        }' "$f" >>"$dir/sources.list"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f "$f" ]] || continue
        grep -E '^deb\s' "$f" | grep -i 'debian\.org\|/debian' | sed -E 's/^deb\s+/deb-src /' >>"$dir/sources.list" || true
    done
    sort -u -o "$dir/sources.list" "$dir/sources.list"
    if [[ ! -s "$dir/sources.list" ]]; then
        echo "scripts/web: found no Debian source in /etc/apt to fetch the libraries' sources from" >&2
        return 1
    fi
}

pr_web_apt() {
    local dir="$1" tool=apt-get
    shift
    if [[ "$1" == showsrc ]]; then tool=apt-cache; fi
    $tool -o Dir::Etc::SourceList="$dir/sources.list" -o Dir::Etc::SourceParts="$dir/parts" \
        -o Dir::State::Lists="$dir/lists" -o Dir::Cache="$dir/cache" "$@"
}

# Fetches and unpacks one source package (Debian's patches applied) into
# $work/src/<package>; a version the mirror no longer has gives way to the
# next one the lists name.
pr_web_fetch() {
    local apt="$1" work="$2" pkg="$3"
    local dl="$work/dl/$pkg"
    if [[ -f "$dl/.done" ]]; then return 0; fi
    rm -rf "$dl"
    mkdir -p "$dl"
    local ok=0 v
    if (cd "$dl" && pr_web_apt "$apt" source --download-only -qq "$pkg" >"$dl/apt.log" 2>&1); then
        ok=1
    else
        for v in $(pr_web_apt "$apt" showsrc "$pkg" 2>/dev/null | sed -n 's/^Version: //p' | sort -rV | uniq); do
            rm -f "$dl"/*.dsc
            if (cd "$dl" && pr_web_apt "$apt" source --download-only -qq "$pkg=$v" >>"$dl/apt.log" 2>&1); then
                ok=1
                break
            fi
        done
    fi
    if ((!ok)); then
        echo "scripts/web: cannot fetch the source package $pkg:" >&2
        tail -5 "$dl/apt.log" >&2
        return 1
    fi
    local dsc
    dsc=$(ls "$dl"/*.dsc | head -1)
    rm -rf "$work/src/$pkg"
    mkdir -p "$work/src"
    dpkg-source --no-check -x "$dsc" "$work/src/$pkg" >"$dl/unpack.log" 2>&1 || {
        echo "scripts/web: cannot unpack $dsc" >&2
        tail -5 "$dl/unpack.log" >&2
        return 1
    }
    touch "$dl/.done"
}

pr_web_cmake() {
    local src="$1" bld="$2"
    shift 2
    emcmake cmake -S "$src" -B "$bld" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$P" \
        -DCMAKE_PREFIX_PATH="$P" -DCMAKE_FIND_ROOT_PATH="$P" -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_C_FLAGS="-O2" -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@"
    cmake --build "$bld" -j "$J"
    cmake --install "$bld"
}

pr_web_build_one() {
    local pkg="$1" s="$2" b="$3"
    case "$pkg" in
        zlib)
            (cd "$s" && CHOST= emconfigure ./configure --static --prefix="$P" && emmake make -j "$J" libz.a && emmake make install) ;;
        libpng1.6)
            pr_web_cmake "$s" "$b" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF \
                -DZLIB_ROOT="$P" -DZLIB_LIBRARY="$P/lib/libz.a" -DZLIB_INCLUDE_DIR="$P/include" ;;
        libjpeg-turbo)
            pr_web_cmake "$s" "$b" -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF \
                -DSIZE_T=4 -DHAVE_SIZE_T=TRUE -DUNSIGNED_LONG=4 -DHAVE_UNSIGNED_LONG=TRUE ;;  # its probe misreads wasm
        freetype)
            pr_web_cmake "$s" "$b" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
                -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON -DZLIB_LIBRARY="$P/lib/libz.a" -DZLIB_INCLUDE_DIR="$P/include" \
                -DPNG_LIBRARY="$P/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$P/include" ;;
        giflib)
            # Its Makefile builds a shared library and tools; the library is eight files.
            mkdir -p "$b"
            (cd "$s" && for c in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
                emcc -O2 -c "$c.c" -o "$b/$c.o" || exit 1
            done) && emar rcs "$P/lib/libgif.a" "$b"/*.o && cp "$s/gif_lib.h" "$P/include/" &&
                printf 'prefix=%s\nName: libgif\nDescription: giflib\nVersion: 5.2.1\nLibs: -L${prefix}/lib -lgif\nCflags: -I${prefix}/include\n' "$P" \
                    >"$P/lib/pkgconfig/libgif.pc" ;;
        sqlite3)
            # The amalgamation is made with the host's tclsh, then compiled for the browser.
            mkdir -p "$b"
            (cd "$b" && "$s/configure" --disable-tcl >/dev/null && make sqlite3.c >/dev/null) &&
                emcc -O2 -c "$b/sqlite3.c" -o "$b/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
                    -DSQLITE_OMIT_WAL -DSQLITE_DEFAULT_MEMSTATUS=0 &&
                emar rcs "$P/lib/libsqlite3.a" "$b/sqlite3.o" && cp "$b/sqlite3.h" "$P/include/" ;;
        libsdl2)
            pr_web_cmake "$s" "$b" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF ;;
        libsdl2-ttf)
            pr_web_cmake "$s" "$b" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF \
                -DSDL2TTF_INSTALL=ON -DFREETYPE_LIBRARY="$P/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$P/include/freetype2" ;;
        libsdl2-mixer)
            # Wave and Ogg Vorbis (its bundled stb_vorbis) are all the game plays.
            pr_web_cmake "$s" "$b" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
                -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
                -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2MIXER_INSTALL=ON ;;
        *) echo "scripts/web: no recipe for $pkg" >&2; return 1 ;;
    esac
}

# Builds what the prefix lacks. Each library is marked done only when it
# installed, so an interrupted run picks up where it stopped.
pr_web_libs() {
    P="$(pr_web_prefix_path)"
    J="$(pr_jobs)"
    export PR_WEB_PREFIX="$P"
    if [[ -f "$P/.complete" ]]; then return 0; fi
    # Work trees of one machine share the prefix: one of them builds it.
    mkdir -p "$(dirname "$P")"
    exec {lock}>"$P.lock"
    flock "$lock"
    if [[ -f "$P/.complete" ]]; then
        exec {lock}>&-
        return 0
    fi
    local work="$P.work" started=$SECONDS
    mkdir -p "$P/lib/pkgconfig" "$P/include" "$work"
    echo "Building the browser libraries into $P (once)" >&2
    pr_web_apt_setup "$work/apt"
    if [[ ! -f "$work/apt/.updated" ]]; then
        pr_web_apt "$work/apt" update -qq >"$work/apt/update.log" 2>&1 || {
            echo "scripts/web: apt-get update of the source lists failed:" >&2
            tail -5 "$work/apt/update.log" >&2
            return 1
        }
        touch "$work/apt/.updated"
    fi
    local pkg
    for pkg in "${PR_WEB_SOURCES[@]}"; do
        [[ -f "$P/.done-$pkg" ]] && continue
        pr_web_fetch "$work/apt" "$work" "$pkg"
        echo "  $pkg" >&2
        rm -rf "$work/build/$pkg"
        mkdir -p "$work/build"
        if ! pr_web_build_one "$pkg" "$work/src/$pkg" "$work/build/$pkg" >"$work/$pkg.log" 2>&1; then
            echo "scripts/web: building $pkg for the browser failed; the end of $work/$pkg.log:" >&2
            tail -30 "$work/$pkg.log" >&2
            return 1
        fi
        touch "$P/.done-$pkg"
    done
    echo "$((SECONDS - started))" >"$P/.build-seconds"
    touch "$P/.complete"
    rm -rf "$work/build" "$work/src"
    echo "Browser libraries built in $((SECONDS - started)) s" >&2
    exec {lock}>&-
}
