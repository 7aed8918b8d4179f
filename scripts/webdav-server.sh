#!/usr/bin/env bash
# Starts or stops a WebDAV server on 127.0.0.1 for the WebDAV tests: Apache httpd with mod_dav (the
# default) or lighttpd with mod_webdav, so the client meets two servers' ways:
#   webdav-server.sh start FOLDER [apache|lighttpd]  -> FOLDER/http_url and FOLDER/https_url name the DAV folder
#   webdav-server.sh stop FOLDER
# The folder "/dav/" needs basic authentication as "teacher" with the password "dav-test"; HTTPS
# uses a self-signed certificate made for the run. "/dav/small/" takes no request body above 4 KB, as
# a server with a stock upload limit. Nothing listens beyond loopback; each start
# takes free ports of its own, so the servers of parallel test runs never meet.
set -euo pipefail
action="$1"
folder="$(mkdir -p "$2" && cd "$2" && pwd)"
kind="${3:-apache}"
modules=/usr/lib/apache2/modules

wait_gone() {
    for _ in $(seq 50); do
        [ -f "$1" ] || return 0
        if ! kill -0 "$(cat "$1")" 2>/dev/null; then
            rm -f "$1"
            return 0
        fi
        sleep 0.1
    done
}

stop_servers() {
    if [ -f "$folder/httpd.pid" ]; then
        /usr/sbin/apache2 -f "$folder/httpd.conf" -k stop || true
        wait_gone "$folder/httpd.pid"
    fi
    if [ -f "$folder/lighttpd.pid" ]; then
        # Only the server this folder started, by its own process id.
        kill "$(cat "$folder/lighttpd.pid")" 2>/dev/null || true
        wait_gone "$folder/lighttpd.pid"
    fi
}

if [ "$action" = "stop" ]; then
    stop_servers
    exit 0
fi
# A server an interrupted run left in this folder would hold its pid file and refuse to start.
stop_servers

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'
}
http_port="$(free_port)"
https_port="$(free_port)"
while [ "$https_port" = "$http_port" ]; do https_port="$(free_port)"; done

rm -rf "$folder/root" "$folder/lock"
mkdir -p "$folder/root/dav" "$folder/lock"
htpasswd -cb "$folder/htpasswd" teacher dav-test >/dev/null 2>&1
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=127.0.0.1" \
    -keyout "$folder/server.key" -out "$folder/server.crt" >/dev/null 2>&1

# A server that does not listen within half a minute (a loaded machine starts it slowly) fails the
# start, so its tests are not run against a port nobody answers on.
wait_listening() {
    for _ in $(seq 300); do
        if python3 -c "import socket; socket.create_connection(('127.0.0.1', $1), 1)" 2>/dev/null; then
            return 0
        fi
        sleep 0.1
    done
    echo "the $kind server in $folder does not listen on port $1" >&2
    return 1
}

write_urls() {
    echo "http://127.0.0.1:$http_port/dav/" >"$folder/http_url"
    echo "https://127.0.0.1:$https_port/dav/" >"$folder/https_url"
}

if [ "$kind" = "lighttpd" ]; then
    cat "$folder/server.key" "$folder/server.crt" >"$folder/server.pem"
    run_as=""
    if [ "$(id -u)" -eq 0 ]; then
        # lighttpd drops root for the user named; the DAV folder must be writable by it.
        run_as=$'server.username = "www-data"\nserver.groupname = "www-data"'
        chown -R www-data:www-data "$folder/root" "$folder/lock"
        chmod 0644 "$folder/htpasswd" "$folder/server.pem"
    fi
    cat >"$folder/lighttpd.conf" <<CONF
server.modules = ("mod_auth", "mod_authn_file", "mod_webdav", "mod_openssl")
server.document-root = "$folder/root"
server.bind = "127.0.0.1"
server.port = $http_port
server.pid-file = "$folder/lighttpd.pid"
server.errorlog = "$folder/lock/error.log"
$run_as
\$SERVER["socket"] == "127.0.0.1:$https_port" {
    ssl.engine = "enable"
    ssl.pemfile = "$folder/server.pem"
}
auth.backend = "htpasswd"
auth.backend.htpasswd.userfile = "$folder/htpasswd"
\$HTTP["url"] =~ "^/dav(\$|/)" {
    webdav.activate = "enable"
    webdav.sqlite-db-name = "$folder/lock/webdav.sqlite"
    auth.require = ("" => ("method" => "basic", "realm" => "Vellora tests", "require" => "valid-user"))
}
\$HTTP["url"] =~ "^/dav/small/" {
    server.max-request-size = 4
}
CONF
    /usr/sbin/lighttpd -f "$folder/lighttpd.conf"
    wait_listening "$http_port"
    write_urls
    exit 0
fi

run_as=""
if [ "$(id -u)" -eq 0 ]; then
    # httpd refuses to serve as root; the DAV folder must be writable by the user it drops to.
    run_as=$'User www-data\nGroup www-data'
    chown -R www-data:www-data "$folder/root" "$folder/lock"
    chmod 0644 "$folder/htpasswd" "$folder/server.key"
fi

cat >"$folder/httpd.conf" <<CONF
ServerRoot "$folder"
ServerName 127.0.0.1
PidFile "$folder/httpd.pid"
ErrorLog "$folder/error.log"
LogLevel warn
Listen 127.0.0.1:$http_port
Listen 127.0.0.1:$https_port
LoadModule mpm_event_module $modules/mod_mpm_event.so
LoadModule authz_core_module $modules/mod_authz_core.so
LoadModule authn_core_module $modules/mod_authn_core.so
LoadModule authn_file_module $modules/mod_authn_file.so
LoadModule auth_basic_module $modules/mod_auth_basic.so
LoadModule authz_user_module $modules/mod_authz_user.so
LoadModule dav_module $modules/mod_dav.so
LoadModule dav_fs_module $modules/mod_dav_fs.so
LoadModule socache_shmcb_module $modules/mod_socache_shmcb.so
LoadModule ssl_module $modules/mod_ssl.so
$run_as
DocumentRoot "$folder/root"
DavLockDB "$folder/lock/davlock"
<Directory "$folder/root">
    Require all granted
</Directory>
<Location "/dav/">
    Dav On
    AuthType Basic
    AuthName "Vellora tests"
    AuthUserFile "$folder/htpasswd"
    Require valid-user
</Location>
<Location "/dav/small/">
    LimitRequestBody 4096
</Location>
<VirtualHost 127.0.0.1:$https_port>
    SSLEngine on
    SSLCertificateFile "$folder/server.crt"
    SSLCertificateKeyFile "$folder/server.key"
</VirtualHost>
CONF

/usr/sbin/apache2 -f "$folder/httpd.conf" -k start
wait_listening "$http_port"
write_urls
