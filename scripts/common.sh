# Shared by ./run, ./test and bench/run: install what is missing, configure, build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

pr_install_packages() {
    local missing=()
    while read -r pkg cmd; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        # "PKG CMD": needed only for the command CMD, which another package may bring.
        if [[ -n "$cmd" && "$cmd" != \#* ]] && command -v "$cmd" >/dev/null; then continue; fi
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done < "$ROOT/scripts/packages.txt"
    if ((${#missing[@]})); then
        echo "Installing missing packages: ${missing[*]}" >&2
        local sudo=""
        if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
    fi
}

pr_jobs() {
    local n
    if [[ -n "${PR_JOBS:-}" ]]; then echo "$PR_JOBS"; return; fi
    n=$(nproc 2>/dev/null || echo 2)
    # Sanitizer builds are memory hungry; leave room on small machines.
    echo $(( n > 1 ? n : 1 ))
}

# pr_build DIR BUILD_TYPE [cmake args...]
pr_build() {
    local dir="$1" type="$2"
    shift 2
    local gen=()
    if command -v ninja >/dev/null; then gen=(-G Ninja); fi
    if [[ ! -f "$dir/CMakeCache.txt" ]]; then
        cmake -S "$ROOT" -B "$dir" "${gen[@]}" -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
    else
        cmake "$dir" -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
    fi
    cmake --build "$dir" -j "$(pr_jobs)"
}
