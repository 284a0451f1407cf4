#!/usr/bin/env bash
# scripts/layercheck on small core trees: each case is a folder, a file in it, the line it
# holds, and what the check must say (empty: the tree is clean).
set -euo pipefail
check="$(dirname "${BASH_SOURCE[0]}")/../../scripts/layercheck"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

failures=0
run_case() {
  local folder=$1 file=$2 line=$3 expected=$4
  rm -rf "$tmp/core"
  mkdir -p "$tmp/core/$folder" "$tmp/core/model" "$tmp/core/base"
  # The layers and their links, as the real core declares them.
  cp "$(dirname "$check")/../src/core/CMakeLists.txt" "$tmp/core/"
  printf '#include <vector>\n%s\n' "$line" > "$tmp/core/$folder/$file"
  local out rc=0
  out=$("$check" "$tmp/core" 2>&1) || rc=$?
  if [ -z "$expected" ]; then
    if [ $rc -ne 0 ]; then echo "FAIL: '$line' in $folder/ was refused: $out"; failures=$((failures + 1)); fi
  elif [ $rc -eq 0 ] || [ "$out" != "$expected" ]; then
    echo "FAIL: '$line' in $folder/: expected '$expected', got (rc $rc) '$out'"
    failures=$((failures + 1))
  fi
}

run_case model clsThing.cpp '#include "model/clsPart.h"' ''
run_case model clsThing.cpp '#include "base/TextCase.h"' ''
run_case model clsThing.cpp '#include "editor/EditorState.h"' \
  'model/clsThing.cpp:2: model may not include editor/EditorState.h'
run_case model clsThing.cpp '#include "app/Session.h"' \
  'model/clsThing.cpp:2: model may not include app/Session.h'
run_case model clsThing.h '  #  include "analysis/SEquations.h"' \
  'model/clsThing.h:2: model may not include analysis/SEquations.h'
run_case model clsThing.cpp '#include "platform/MessageService.h"' \
  'model/clsThing.cpp:2: model may not include platform/MessageService.h'
run_case drawing Picture.cpp '#include "analysis/ElementExpressions.h"' \
  'drawing/Picture.cpp:2: drawing may not include analysis/ElementExpressions.h'
run_case fileformat Reader.cpp '#include <nlohmann/json.hpp>' ''
run_case fileformat Reader.cpp '#include "nlohmann/json.hpp"' ''
run_case app Shell.cpp '#include "editor/SchematicEditor.h"' ''
run_case widgets Button.cpp '#include "model/clsPart.h"' \
  "widgets: a folder without a kes_core_layer line in the core's CMakeLists.txt"
# Includes follow the link lines, not a table of their own: document does not link analysis.
run_case document Store.cpp '#include "analysis/SEquations.h"' \
  'document/Store.cpp:2: document may not include analysis/SEquations.h'

# The real tree is clean.
"$check" >/dev/null || { echo "FAIL: the source tree breaks its layers"; failures=$((failures + 1)); }

[ $failures -eq 0 ] && echo "layercheck: all cases pass"
exit $((failures > 0))
