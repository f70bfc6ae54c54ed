#!/usr/bin/env python3
"""The files that run the render service in a container and in a cluster, read as the tools
that take them would: the Containerfile's instructions, the Kubernetes manifests, and the
image's health check against a real server.

Usage: deploy_files_test.py SOURCE_DIR QUIPCANVAS_CLI
"""
import os
import re
import signal
import socket
import subprocess
import sys
import tempfile
import unittest

try:
    import yaml
except ImportError:
    print("skipped: python3-yaml is not installed", file=sys.stderr)
    sys.exit(77)

SOURCE, CLI = sys.argv[1], sys.argv[2]
CONTAINER = os.path.join(SOURCE, "packaging", "container")
MANIFEST = os.path.join(SOURCE, "packaging", "kubernetes", "quipcanvas-serve.yaml")


def instructions(path):
    """(INSTRUCTION, arguments) per line, continuation lines joined and comments left out."""
    with open(path) as f:
        text = re.sub(r"\\\n", " ", f.read())
    return [(line.split(None, 1)[0].upper(), line.split(None, 1)[1].strip())
            for line in text.splitlines() if line.strip() and not line.lstrip().startswith("#")]


def memory_bytes(quantity):
    units = {"Ki": 2**10, "Mi": 2**20, "Gi": 2**30}
    return int(quantity[:-2]) * units[quantity[-2:]]


class Containerfile(unittest.TestCase):
    def test_runs_the_service_unprivileged_and_checks_its_health(self):
        steps = instructions(os.path.join(CONTAINER, "Containerfile"))
        last = {name: args for name, args in steps}
        self.assertEqual(steps[0], ("FROM", "debian:bookworm-slim"))
        # A numeric user, so runAsNonRoot can check it; set before the program starts.
        user = last["USER"].split(":")[0]
        self.assertTrue(user.isdigit() and int(user) != 0, last["USER"])
        self.assertEqual(last["STOPSIGNAL"], "SIGTERM")
        self.assertEqual(last["EXPOSE"], "2233")
        self.assertIn("quipcanvas-healthcheck", last["HEALTHCHECK"])
        self.assertIn('"/usr/bin/quipcanvas-cli", "serve"', last["ENTRYPOINT"])
        self.assertIn('"0.0.0.0:2233"', last["CMD"])
        # Every file it copies is in the build context the README makes.
        for name, args in steps:
            if name == "COPY":
                source = args.split()[0]
                if not source.startswith("quipcanvas_"):
                    self.assertTrue(os.path.exists(os.path.join(CONTAINER, source)), source)


def desired(obj):
    """An object's desired state: the one key beside apiVersion, kind and metadata."""
    (key,) = set(obj) - {"apiVersion", "kind", "metadata"}
    return obj[key]


class Kubernetes(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(MANIFEST) as f:
            cls.docs = {doc["kind"]: doc for doc in yaml.safe_load_all(f)}

    def test_deployment_service_and_autoscaler_name_each_other(self):
        self.assertEqual(set(self.docs), {"Deployment", "Service", "HorizontalPodAutoscaler"})
        deployment, service, hpa = (self.docs[k] for k in
                                    ("Deployment", "Service", "HorizontalPodAutoscaler"))
        labels = desired(deployment)["template"]["metadata"]["labels"]
        self.assertEqual(desired(deployment)["selector"]["matchLabels"], labels)
        self.assertEqual(desired(service)["selector"], labels)
        self.assertEqual(hpa["apiVersion"], "autoscaling/v2")
        self.assertEqual(desired(hpa)["scaleTargetRef"]["name"], deployment["metadata"]["name"])
        self.assertEqual(desired(hpa)["metrics"][0]["resource"]["name"], "cpu")

    def test_the_pod_serves_within_its_limits(self):
        pod = desired(desired(self.docs["Deployment"])["template"])
        (container,) = pod["containers"]
        args = container["args"]
        self.assertEqual(args[args.index("--listen") + 1], "0.0.0.0:2233")
        self.assertEqual(container["ports"][0]["containerPort"], 2233)
        # Longer than one render may take, so a stop answers what it took.
        self.assertGreater(pod["terminationGracePeriodSeconds"], 30)
        for probe in ("readinessProbe", "livenessProbe"):
            self.assertEqual(container[probe]["httpGet"], {"path": "/health", "port": 2233}, probe)
        resources = container["resources"]
        self.assertLessEqual(memory_bytes(resources["requests"]["memory"]),
                             memory_bytes(resources["limits"]["memory"]))
        # The token the service reads is mounted from the Secret.
        token = args[args.index("--token-file") + 1]
        self.assertIn(token, [m["mountPath"] for m in container["volumeMounts"]])

    def test_the_pod_runs_unprivileged(self):
        pod = desired(desired(self.docs["Deployment"])["template"])
        container = pod["containers"][0]["securityContext"]
        self.assertTrue(pod["securityContext"]["runAsNonRoot"])
        self.assertNotEqual(pod["securityContext"]["runAsUser"], 0)
        self.assertTrue(container["readOnlyRootFilesystem"])
        self.assertFalse(container["allowPrivilegeEscalation"])
        self.assertEqual(container["capabilities"]["drop"], ["ALL"])


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class HealthCheck(unittest.TestCase):
    """The image's health check, run against the service as the container runs it."""

    def check(self, port):
        env = dict(os.environ, QUIPCANVAS_SERVE_PORT=str(port))
        return subprocess.run([os.path.join(CONTAINER, "healthcheck.sh")], env=env,
                              capture_output=True, timeout=20).returncode

    def test_healthy_only_when_the_service_answers_ok(self):
        with tempfile.TemporaryDirectory() as folder:
            token = os.path.join(folder, "token")
            with open(token, "w") as f:
                f.write("s3cret\n")
            # With a token every other request needs it; /health answers probes without.
            for options in ([], ["--token-file", token]):
                port = free_port()
                server = subprocess.Popen(
                    [CLI, "serve", "--listen", f"127.0.0.1:{port}", *options],
                    stderr=subprocess.PIPE, text=True)
                try:
                    self.assertIn("listening", server.stderr.readline())
                    self.assertEqual(self.check(port), 0, options)
                finally:
                    server.send_signal(signal.SIGTERM)
                    self.assertEqual(server.wait(timeout=60), 0)
                    server.stderr.close()
            # Nothing listening.
            self.assertNotEqual(self.check(free_port()), 0)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
