#!/usr/bin/env python3
"""The layer check on a small tree: a tool that includes a plug-in's header or
links a plug-in's library is reported, the listed exceptions and the shared
interface are not."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")

TREE = {
    "plugins/mpeg/FrameHeader.h": "#pragma once\n",
    "plugins/mpeg/CMakeLists.txt": "add_library(MpegAudio STATIC FrameHeader.cpp)\n",
    "plugins/common/AudioSourceInterface.h": "#pragma once\n",
    "app/music/PlugInHost.h": '#pragma once\n#include "AudioSourceInterface.h"\n',
    "tools/cli/DecodeCommand.cpp": '#include "FrameHeader.h"\n',
    "tools/cli/ListenCommand.cpp": '#include "PlugInHost.h"\n#include "AudioSourceInterface.h"\n#include "FrameHeader.h"\n',
    "tools/cli/CMakeLists.txt": "target_link_libraries(tintonia-cli PRIVATE MpegAudio)\n"
                                "target_link_libraries(tna-gen-x PRIVATE TnaMusic MpegAudio)\n",
}


def main():
    with tempfile.TemporaryDirectory() as top:
        for rel, text in TREE.items():
            path = os.path.join(top, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        run = subprocess.run([sys.executable, CHECK, top], capture_output=True, text=True)
    problems = [line for line in run.stdout.splitlines() if "plug-ins are loaded at run time" in line]
    expected = ["tools/cli/ListenCommand.cpp:3:", "tools/cli/CMakeLists.txt: the tool tna-gen-x links MpegAudio"]
    ok = run.returncode == 1 and len(problems) == 2 and all(any(e in p for p in problems) for e in expected)
    if not ok:
        print(run.stdout)
        print("expected exactly the problems starting", expected)
        return 1
    print("a tool reaching a plug-in is reported")
    return 0


if __name__ == "__main__":
    sys.exit(main())
