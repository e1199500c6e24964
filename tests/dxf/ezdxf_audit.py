#!/usr/bin/python3
"""Reads DXF files with ezdxf and audits them.

  ezdxf_audit.py FILE...          one line per file: "ok", or the audit's errors
  ezdxf_audit.py --texts FILE     the TEXT contents, one JSON string per line,
                                  read the way CAD programs do (\\U+XXXX decoded)

Exit status 0 when every file was read and the audit found no error, 1 otherwise,
2 when ezdxf is missing (the caller skips then).
"""
import json
import sys

try:
    import ezdxf
    from ezdxf import recover
except ImportError:
    sys.exit(2)


def audit(path):
    try:
        doc = ezdxf.readfile(path)
    except Exception as e:  # a file ezdxf cannot read at all
        return ["read: %s" % e]
    auditor = doc.audit()
    return ["%s: %s" % (e.code, e.message) for e in auditor.errors]


def main(args):
    if args and args[0] == "--texts":
        doc, auditor = recover.readfile(args[1])
        for e in doc.modelspace().query("TEXT"):
            print(json.dumps(e.dxf.text))
        return 0
    status = 0
    for path in args:
        errors = audit(path)
        print("%s: %s" % (path, "; ".join(errors) if errors else "ok"))
        if errors:
            status = 1
    return status


sys.exit(main(sys.argv[1:]))
